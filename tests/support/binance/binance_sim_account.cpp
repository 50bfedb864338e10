#include "tests/support/binance/binance_sim_account.h"

namespace vantrell::test {

namespace {

std::string q(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out.push_back('\\');
    out.push_back(c);
  }
  out.push_back('"');
  return out;
}

std::string order_fields(const ExecutionReport& r) {
  return "\"s\":" + q(r.symbol) + ",\"c\":" + q(r.client_id) + ",\"S\":" + q(r.side) +
         ",\"o\":" + q(r.type) + ",\"q\":" + q(r.qty) + ",\"p\":" + q(r.price) +
         ",\"X\":" + q(r.status) + ",\"i\":" + std::to_string(r.order_id) +
         ",\"l\":" + q(r.last_qty) + ",\"z\":" + q(r.filled) + ",\"L\":" + q(r.last_price) +
         ",\"n\":" + q(r.commission) + ",\"N\":" + q(r.commission_asset) +
         ",\"T\":" + std::to_string(r.time_ms);
}

}  // namespace

std::string execution_report_json(const ExecutionReport& r) {
  return "{\"e\":\"executionReport\",\"E\":" + std::to_string(r.time_ms) + "," + order_fields(r) +
         "}";
}

std::string futures_order_update_json(const ExecutionReport& r) {
  return "{\"e\":\"ORDER_TRADE_UPDATE\",\"E\":" + std::to_string(r.time_ms) +
         ",\"T\":" + std::to_string(r.time_ms) + ",\"o\":{" + order_fields(r) + ",\"rp\":\"0\"}}";
}

std::string spot_user_event(std::string_view event_json) {
  return "{\"subscriptionId\":0,\"event\":" + std::string(event_json) + "}";
}

std::string outbound_account_position_json(
    const std::vector<std::pair<std::string, std::pair<std::string, std::string>>>& balances) {
  std::string list;
  for (const auto& [asset, amounts] : balances) {
    if (!list.empty()) list.push_back(',');
    list +=
        "{\"a\":" + q(asset) + ",\"f\":" + q(amounts.first) + ",\"l\":" + q(amounts.second) + "}";
  }
  return "{\"e\":\"outboundAccountPosition\",\"E\":1,\"u\":1,\"B\":[" + list + "]}";
}

std::string futures_account_update_json(
    const std::vector<std::pair<std::string, std::string>>& balances,
    const std::vector<FuturesPositionEntry>& positions) {
  std::string b;
  for (const auto& [asset, wallet] : balances) {
    if (!b.empty()) b.push_back(',');
    b += "{\"a\":" + q(asset) + ",\"wb\":" + q(wallet) + ",\"cw\":" + q(wallet) + ",\"bc\":\"0\"}";
  }
  std::string p;
  for (const auto& pos : positions) {
    if (!p.empty()) p.push_back(',');
    p += "{\"s\":" + q(pos.symbol) + ",\"pa\":" + q(pos.amount) + ",\"ep\":" + q(pos.entry_price) +
         ",\"up\":\"0\",\"ps\":" + q(pos.side) + "}";
  }
  return "{\"e\":\"ACCOUNT_UPDATE\",\"E\":1,\"T\":1,\"a\":{\"m\":\"ORDER\",\"B\":[" + b +
         "],\"P\":[" + p + "]}}";
}

std::string spot_my_trade_json(std::string_view symbol, std::uint64_t order_id,
                               std::string_view price, std::string_view qty, bool is_buyer,
                               std::int64_t time_ms, std::string_view commission,
                               std::string_view commission_asset) {
  return "{\"symbol\":" + q(symbol) + ",\"id\":1,\"orderId\":" + std::to_string(order_id) +
         ",\"price\":" + q(price) + ",\"qty\":" + q(qty) +
         ",\"quoteQty\":\"0\",\"commission\":" + q(commission) +
         ",\"commissionAsset\":" + q(commission_asset) + ",\"time\":" + std::to_string(time_ms) +
         ",\"isBuyer\":" + (is_buyer ? "true" : "false") +
         ",\"isMaker\":false,\"isBestMatch\":true}";
}

void script_futures_account(BinanceRestSim& sim,
                            const std::vector<std::pair<std::string, std::string>>& assets,
                            const std::vector<FuturesPositionEntry>& positions) {
  std::string a;
  for (const auto& [asset, wallet] : assets) {
    if (!a.empty()) a.push_back(',');
    a += "{\"asset\":" + q(asset) + ",\"walletBalance\":" + q(wallet) +
         ",\"availableBalance\":" + q(wallet) + "}";
  }
  std::string p;
  for (const auto& pos : positions) {
    if (!p.empty()) p.push_back(',');
    p += "{\"symbol\":" + q(pos.symbol) + ",\"positionAmt\":" + q(pos.amount) +
         ",\"entryPrice\":" + q(pos.entry_price) + ",\"positionSide\":" + q(pos.side) + "}";
  }
  sim.script("GET", "/fapi/v2/account",
             CannedResponse{.body = "{\"assets\":[" + a + "],\"positions\":[" + p + "]}"});
}

}  // namespace vantrell::test

#include "tests/support/binance/binance_sim_orders.h"

#include <fmt/format.h>

namespace vantrell::test {

std::string algo_order_json(std::uint64_t algo_id, std::string_view symbol,
                            std::string_view client_algo_id) {
  return fmt::format(
      R"({{"algoId":{},"clientAlgoId":"{}","algoType":"CONDITIONAL","orderType":"STOP_MARKET",)"
      R"("symbol":"{}","side":"SELL","positionSide":"BOTH","timeInForce":"GTC",)"
      R"("quantity":"0.010","algoStatus":"NEW","triggerPrice":"90.00","price":"0",)"
      R"("reduceOnly":true,"closePosition":false,"createTime":1700000000000}})",
      algo_id, client_algo_id, symbol);
}

std::string oco_list_json(std::int64_t list_id, std::string_view symbol,
                          const std::vector<std::pair<std::uint64_t, std::string>>& legs) {
  std::string orders;
  for (const auto& [id, client] : legs) {
    if (!orders.empty()) orders += ',';
    orders +=
        fmt::format(R"({{"symbol":"{}","orderId":{},"clientOrderId":"{}"}})", symbol, id, client);
  }
  return fmt::format(
      R"({{"orderListId":{},"contingencyType":"OCO","listStatusType":"EXEC_STARTED",)"
      R"("listOrderStatus":"EXECUTING","listClientOrderId":"list-1","transactionTime":1700000000000,)"
      R"("symbol":"{}","orders":[{}],"orderReports":[]}})",
      list_id, symbol, orders);
}

std::string status_json(std::int64_t code, std::string_view msg) {
  return fmt::format(R"({{"code":{},"msg":"{}"}})", code, msg);
}

std::string leverage_brackets_entry_json(
    std::string_view symbol, const std::vector<std::pair<std::uint32_t, std::string>>& tiers) {
  std::string brackets;
  std::uint32_t n = 0;
  std::string floor = "0";
  for (const auto& [leverage, cap] : tiers) {
    if (!brackets.empty()) brackets += ',';
    ++n;
    brackets +=
        fmt::format(R"({{"bracket":{},"initialLeverage":{},"notionalCap":{},"notionalFloor":{},)"
                    R"("maintMarginRatio":0.0065,"cum":0.0}})",
                    n, leverage, cap, floor);
    floor = cap;
  }
  return fmt::format(R"({{"symbol":"{}","brackets":[{}]}})", symbol, brackets);
}

CannedResponse binance_error_response(unsigned status, std::int64_t code, std::string_view msg) {
  return CannedResponse{.status = status, .body = status_json(code, msg)};
}

}  // namespace vantrell::test

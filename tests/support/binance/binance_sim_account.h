#pragma once
// Account frames and replies of the Binance simulator: user-data events of both markets (the
// spot ones wrapped as the WebSocket API sends them), own fills, and the futures account with
// positions.
//
//   test::ExecutionReport r{.symbol = "BTCUSDT", .order_id = 42, .status = "NEW"};
//   api_sim.server().broadcast({WsAction::text(test::spot_user_event(
//       test::execution_report_json(r)))});
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/support/binance/binance_sim.h"

namespace vantrell::test {

// One order event: spot "executionReport" or the "o" object of futures "ORDER_TRADE_UPDATE".
struct ExecutionReport {
  std::string symbol = "BTCUSDT";
  std::uint64_t order_id = 1;
  std::string client_id = "cid";
  std::string side = "BUY";
  std::string type = "LIMIT";
  std::string status = "NEW";
  std::string qty = "1";
  std::string filled = "0";
  std::string price = "100";
  std::string last_price = "0";
  std::string last_qty = "0";
  std::string commission = "0";
  std::string commission_asset = "USDT";
  std::int64_t time_ms = 1'700'000'000'000;
};
std::string execution_report_json(const ExecutionReport& report);
std::string futures_order_update_json(const ExecutionReport& report);
// {"subscriptionId":0,"event":<event>}
std::string spot_user_event(std::string_view event_json);
// "outboundAccountPosition" with (asset, free, locked) entries.
std::string outbound_account_position_json(
    const std::vector<std::pair<std::string, std::pair<std::string, std::string>>>& balances);
// "ACCOUNT_UPDATE" with (asset, wallet balance) and (symbol, amount, entry price) entries.
struct FuturesPositionEntry {
  std::string symbol;
  std::string amount;
  std::string entry_price;
  std::string side = "BOTH";  // hedge mode: "LONG" or "SHORT"
};
std::string futures_account_update_json(
    const std::vector<std::pair<std::string, std::string>>& balances,
    const std::vector<FuturesPositionEntry>& positions);

// One own spot fill of /api/v3/myTrades.
std::string spot_my_trade_json(std::string_view symbol, std::uint64_t order_id,
                               std::string_view price, std::string_view qty, bool is_buyer,
                               std::int64_t time_ms, std::string_view commission = "0",
                               std::string_view commission_asset = "USDT");
// GET /fapi/v2/account with the assets (asset, wallet balance) and positions.
void script_futures_account(BinanceRestSim& sim,
                            const std::vector<std::pair<std::string, std::string>>& assets,
                            const std::vector<FuturesPositionEntry>& positions);

}  // namespace vantrell::test

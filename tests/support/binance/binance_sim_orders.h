#pragma once
// Replies of the Binance order endpoints beyond plain orders, in Binance's own shapes: algo
// orders (/fapi/v1/algoOrder, /fapi/v1/openAlgoOrders), OCO lists (/api/v3/orderList/oco,
// /api/v3/orderList), the futures cancel-all status and leverage brackets.
//
//   sim.script("POST", "/fapi/v1/algoOrder",
//              test::CannedResponse{.body = test::algo_order_json(123, "BTCUSDT", "sl-1")});
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/support/http_server.h"

namespace vantrell::test {

// One algo order record (STOP_MARKET, SELL, trigger 90, quantity 0.010).
std::string algo_order_json(std::uint64_t algo_id, std::string_view symbol,
                            std::string_view client_algo_id);

// An OCO list record with its legs (order id, client order id).
std::string oco_list_json(std::int64_t list_id, std::string_view symbol,
                          const std::vector<std::pair<std::uint64_t, std::string>>& legs);

// {"code":..,"msg":".."}
std::string status_json(std::int64_t code, std::string_view msg);

// A leverage-bracket entry of a symbol: tiers of (initial leverage, notional cap).
std::string leverage_brackets_entry_json(
    std::string_view symbol, const std::vector<std::pair<std::uint32_t, std::string>>& tiers);

// An error answer (HTTP status and Binance's {code, msg}) for a route's reply list.
CannedResponse binance_error_response(unsigned status, std::int64_t code, std::string_view msg);

}  // namespace vantrell::test

#pragma once
// An order in OKX's terms: sizes in contracts on swaps, prices and sizes rounded to the
// instrument's steps (the record shown carries the same rounded values as the request), limit
// and market orders as the private connection's "order", stops and trailing stops as algo
// orders, client ids in the form OKX accepts.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "core/exchanges/api/exchange_api.h"
#include "core/exchanges/okx_api/symbols.h"
#include "core/trading/place_order.h"
#include "exchanges/okx/records/account.h"
#include "exchanges/okx/records/ws.h"

namespace vantrell::core::exchanges::okx_api {

// Swap orders and leverage use isolated margin.
inline constexpr std::string_view kMarginMode = "isolated";

struct OrderInstrument {
  Symbol symbol;
  std::string inst_id;
  std::optional<OkxContractSpec> spec;  // swaps
  std::int64_t inst_id_code = 0;
};

struct PreparedOrder {
  trading::PlaceOrder shown;  // the order as recorded: rounded price and base quantity
  std::optional<::vantrell::exchanges::okx::records::WsOrderRequest> regular;
  std::optional<::vantrell::exchanges::okx::records::AlgoOrderRequest> algo;
};

// OKX client ids are at most 32 letters and digits: other characters are dropped, and the
// text is cut to 32.
std::string okx_client_id(std::string_view id);

// The trailing callback OKX accepts, as a ratio: 0.001 to 0.05 (0.1 % to 5 %).
inline constexpr std::string_view kMinCallbackRatio = "0.001";
inline constexpr std::string_view kMaxCallbackRatio = "0.05";

// The request of `order`, or the text the user sees when it cannot be sent.
std::expected<PreparedOrder, std::string> prepare_order(MarketType market,
                                                        const OrderInstrument& instrument,
                                                        const trading::PlaceOrder& order);

}  // namespace vantrell::core::exchanges::okx_api

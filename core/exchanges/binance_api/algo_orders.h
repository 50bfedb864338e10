#pragma once
// Binance futures conditional orders: stop, take-profit and trailing orders live on the
// exchange's algo-order service (exchanges/binance/rest/orders.h), not among the regular
// orders. Here are the calls of that service with the account's credentials held, and the
// tasks built on them:
//
//   run_conditional_placement  places one conditional order; one of a kind ("sl-", "tp-", ..)
//                              replaces the account's older orders of that kind, the new one
//                              first and the older ones cancelled once it stands
//   run_algo_cancels           cancels known algo orders; "already gone" answers (-2011,
//                              -4046) clean up locally and fall back to a regular cancel
//   run_position_close_cancels cancels the orders the books queued once a position closed
//
// Failures the user must see become error events with the exchange's text
// ("Binance Error: {code}. Msg: {msg}").
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/async/async.h"
#include "base/decimal/decimal.h"
#include "core/account/registry.h"
#include "core/exchanges/binance_api/order_commands.h"
#include "core/exchanges/binance_api/order_params.h"
#include "core/exchanges/binance_api/user_data.h"
#include "core/exchanges/common/account_state.h"
#include "core/trading/place_order.h"
#include "exchanges/binance/records/account.h"
#include "exchanges/binance/rest/orders.h"
#include "exchanges/binance/error.h"
#include "exchanges/exchange-core/http/http_transport.h"

namespace vantrell::exchanges::binance {
struct BinanceAuth;
}

namespace vantrell::core::exchanges::binance_api {

using ::vantrell::exchanges::binance::BinanceError;
using BinanceAuthHandle = std::shared_ptr<const ::vantrell::exchanges::binance::BinanceAuth>;

// One algo order as the exchange reports it (the placement's answer and the open list).
using AlgoOrderResponse = ::vantrell::exchanges::binance::records::AlgoOrderResponse;

// The exchange's text of a failed request: an answer carrying Binance's {code, msg} reads
// "Binance Error: {code}. Msg: {msg}"; anything else is the error's own (shortened) text.
std::string rest_error_text(const BinanceError& error);
// Whether the request may have reached the exchange without an answer (transport failure,
// a 5xx status or an unreadable 2xx reply): the outcome is unknown, not failed.
bool outcome_unknown(const BinanceError& error);
// An algo cancel that only means the order is already gone: "-2011" or "-4046".
bool is_benign_algo_cancel(std::string_view error_text);

// The futures order form of a conditional order, as the algo-order service takes it.
::vantrell::exchanges::binance::OrderForm algo_order_form(const BinanceOrderParams& params);

// The requests (futures REST host, signed); each holds the account's credentials until its
// answer arrives.
Awaitable<std::expected<AlgoOrderResponse, BinanceError>> place_algo_order(
    BinanceAuthHandle auth, BinanceOrderParams params);
Awaitable<std::expected<void, BinanceError>> cancel_algo_order(BinanceAuthHandle auth,
                                                               std::string symbol,
                                                               std::uint64_t algo_id);
Awaitable<std::expected<std::vector<AlgoOrderResponse>, BinanceError>> fetch_open_algo_orders(
    BinanceAuthHandle auth);
// A regular futures order.
Awaitable<std::expected<void, BinanceError>> cancel_futures_order(BinanceAuthHandle auth,
                                                                  std::string symbol,
                                                                  std::uint64_t order_id);
// Counts as done only with Binance's code 200 or 0; another code fails with
// "Binance Error: {code}. Msg: {msg}".
Awaitable<std::expected<void, std::string>> cancel_all_futures_orders(BinanceAuthHandle auth,
                                                                      std::string symbol);

// What the algo tasks need of one account.
struct AlgoContext {
  std::string account_key;
  BinanceAuthHandle auth;
  account::RegistryHandle registry;
  std::shared_ptr<KnownAlgoIds> algo_ids;
  common::UserDataControl user_data;
  // The account's order channel: regular cancels and the user's error events.
  std::shared_ptr<OrderChannel> orders;
};

// Places a futures conditional order over the algo service. The order is shown as an
// unconfirmed record (in flight) until the exchange answers: accepted, it takes the algo id,
// joins the account's open orders and the known algo ids; refused, the record goes and the user
// gets the exchange's text. With a kind, the older orders of the kind are replaced (the
// in-flight mark lets one placement of a kind through at a time).
Awaitable<void> run_conditional_placement(AlgoContext ctx, trading::PlaceOrder order);

// Cancels known algo orders of one symbol, one after the other.
Awaitable<void> run_algo_cancels(AlgoContext ctx, std::string symbol,
                                 std::vector<std::uint64_t> algo_ids);

// Cancels the ids the books queued after a position closed: algo orders over REST (spot has
// none: its algo cancel fails at once), regular orders over the order channel; ids that are
// no numbers are skipped.
using CleanupGroups = std::vector<std::pair<std::string, std::vector<std::string>>>;
Awaitable<void> run_position_close_cancels(AlgoContext ctx, bool futures, CleanupGroups groups);

// "Conditional orders on Binance Spot — TBD"
inline constexpr std::string_view kSpotAlgoRefusal = "Conditional orders on Binance Spot — TBD";

}  // namespace vantrell::core::exchanges::binance_api

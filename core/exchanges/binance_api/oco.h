#pragma once
// Binance spot OCO lists: a take-profit and a stop that protect one position held as one order
// list; when one leg fills or is cancelled the exchange cancels the other.
//
//   place_oco_list     the explicit pair (the interface's OCO placement)
//   run_oco_pair       a take-profit or stop placed while its opposite partner rests: the
//                      partner is cancelled (spot locks the balance of a resting order, so the
//                      list could not stand beside it) and the pair goes out as one list
//   cancel_oco_groups  cancelling a leg cancels its whole list
//   cancel_oco_list    the interface's cancel of one list by its id
//
// OcoLists keeps which order belongs to which list, from the lists placed here and from the
// user-data stream's list-status events.
#include <cstdint>
#include <expected>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/async/async.h"
#include "base/decimal/decimal.h"
#include "core/account/registry.h"
#include "core/exchanges/api/types.h"
#include "core/exchanges/binance_api/algo_orders.h"
#include "core/exchanges/binance_api/oco_lists.h"
#include "core/exchanges/binance_api/order_commands.h"
#include "core/exchanges/binance_api/user_data.h"
#include "core/exchanges/common/account_state.h"
#include "core/trading/place_order.h"
#include "exchanges/binance/records/account.h"
#include "exchanges/binance/rest/account.h"

namespace vantrell::core::exchanges::binance_api {

using ::vantrell::exchanges::binance::OcoOrderRequest;

// What the OCO tasks need of one account.
struct OcoContext {
  std::string account_key;
  BinanceAuthHandle auth;
  account::RegistryHandle registry;
  common::UserDataControl user_data;
  std::shared_ptr<OcoLists> lists;
  std::shared_ptr<OrderChannel> orders;  // the user's error events
};

// The list of the interface's OCO request: the limit leg above ("LIMIT_MAKER"), the stop leg
// below ("STOP_LOSS_LIMIT" with a limit price, else "STOP_LOSS"), GTC; the legs keep the client
// ids the request gives (a leg without one gets a fresh "tp-" or "sl-" id); the pair's client
// id becomes the list's when given. An error text for prices that do not read or are not
// positive.
std::expected<OcoOrderRequest, std::string> oco_request_from(const OcoOrder& order);

// The resting partner of a new leg: the first id registered for the partner's kind (an open
// order, then a live placement), else the first open order and then the first live placement
// whose client id has the partner's prefix.
struct OcoPartner {
  std::string order_id;
  Decimal price;
  std::optional<Decimal> trigger_price;
};
std::optional<OcoPartner> find_oco_partner(account::OrderBookRegistry& registry,
                                           std::string_view symbol, std::string_view account_key,
                                           trading::OrderIdKind partner_kind);

// A new leg and its partner as one list, with the two legs as the account shows them.
struct OcoPair {
  OcoOrderRequest request;
  trading::PlaceOrder take_profit;
  trading::PlaceOrder stop;
  std::string partner_id;
};
// None when the take-profit price or the stop trigger is not positive (the caller drops the
// partner and places the order alone). `order` is a "tp-" or "sl-" leg.
std::optional<OcoPair> plan_oco_pair(const trading::PlaceOrder& order, const OcoPartner& partner);

// Cancels a whole list by its id.
Awaitable<std::expected<::vantrell::exchanges::binance::records::OcoOrderResponse, BinanceError>>
cancel_order_list(BinanceAuthHandle auth, std::string symbol, std::int64_t list_id);

Awaitable<void> place_oco_list(OcoContext ctx, OcoOrderRequest request);
Awaitable<void> run_oco_pair(OcoContext ctx, OcoPair pair);
Awaitable<void> cancel_oco_groups(OcoContext ctx, std::string symbol,
                                  std::vector<std::int64_t> list_ids);
// The interface's list cancel: "OCO order canceled" on success; a list already gone ("-2011")
// is no failure; any other failure is shown to the user.
Awaitable<void> cancel_oco_list(OcoContext ctx, std::string symbol, std::uint64_t list_id);

// "OCO orders supported only on Binance Spot"
inline constexpr std::string_view kOcoSpotOnly = "OCO orders supported only on Binance Spot";

}  // namespace vantrell::core::exchanges::binance_api

#pragma once
// Binance's user-data events: the records of the spot ("executionReport",
// "outboundAccountPosition", "listStatus") and futures ("ORDER_TRADE_UPDATE",
// "ACCOUNT_UPDATE", "ALGO_UPDATE") messages, the one event type they become, and how an event
// edits the account record.
#include <cstdint>
#include <expected>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "base/decimal/decimal.h"
#include "base/time/date_time.h"
#include "core/exchanges/common/account_state.h"
#include "exchanges/binance/records/user_data.h"
#include "exchanges/binance/ws/user_data.h"

namespace vantrell::core::exchanges::binance_api {

// The messages are read with the connector's records (exchanges/binance/records/user_data.h),
// which both streams hand over; here they become the account's events.

// ---- the event ------------------------------------------------------------------------------

// An order's change in the account's terms (the connector's record is records::OrderUpdate).
struct OrderEvent {
  std::optional<std::string> client_id;
  std::string order_id;
  std::string symbol;
  Decimal price;
  Decimal qty;  // still open
  account::Side side = account::Side::Buy;
  common::OrderEventStatus status = common::OrderEventStatus::New;
  DateTime time;
  std::optional<account::OrderType> order_type;
};

// The account view's order type of a Binance order type; none for the types it does not
// draw (LIMIT_MAKER and the unknown ones).
std::optional<account::OrderType> account_order_type(
    ::vantrell::exchanges::binance::records::BinanceOrderType type);

namespace user_data {
struct OrderTrade {
  OrderEvent order;
  std::optional<account::AccountFill> trade;
};
struct Account {
  std::vector<account::Balance> balances;
  std::vector<account::Position> positions;
};
// A conditional (algo) order's change and an OCO list's status, as the connector reads them.
using Algo = ::vantrell::exchanges::binance::records::futures::AlgoOrderUpdate;
using OcoStatus = ::vantrell::exchanges::binance::records::OcoListStatus;
}  // namespace user_data
using UserDataUpdate =
    std::variant<user_data::OrderTrade, user_data::Account, user_data::Algo, user_data::OcoStatus>;

// A spot user-data item of the connector as an event.
UserDataUpdate spot_update(::vantrell::exchanges::binance::SpotUserDataItem item);

user_data::OrderTrade order_trade_from_wire(
    const ::vantrell::exchanges::binance::records::OrderUpdate& wire);

// A futures stream event as an account event. None for a kind the account does not read.
std::optional<UserDataUpdate> user_data_update_from(
    ::vantrell::exchanges::binance::records::futures::UserDataWrapper event);

// A short text of an event for the log: its kind and symbol, never the account's figures.
std::string describe_user_data_update(const UserDataUpdate& update);

// One message of either market's user-data stream (spot messages may come inside
// {"subscriptionId": .., "event": {...}}). None for a message of another kind; an error text
// for one that cannot be read.
std::expected<std::optional<UserDataUpdate>, std::string> read_user_data_message(
    std::string_view text);

// The account's open algo order ids (shared by the stream, cancels and the clean-up).
struct KnownAlgoIds {
  mutable std::mutex mutex;
  std::set<std::uint64_t> ids;
  void remember(std::uint64_t id);
  void forget(std::uint64_t id);
  bool contains(std::uint64_t id) const;
};

// Whether an algo status ends the order: "CANCELED", "REJECTED", "FINISHED", "EXPIRED",
// "TRIGGERED".
bool is_terminal_algo_status(std::string_view status);

// Applies one event to the account record (the caller holds the slot's lock).
void apply_user_data_update(common::AccountSnapshot& state, const UserDataUpdate& update,
                            KnownAlgoIds& algo_ids);

}  // namespace vantrell::core::exchanges::binance_api

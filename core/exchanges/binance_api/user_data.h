#pragma once
// Binance's user-data events: the records of the spot ("executionReport",
// "outboundAccountPosition", "listStatus") and futures ("ORDER_TRADE_UPDATE",
// "ACCOUNT_UPDATE", "ALGO_UPDATE") messages, the one event type they become, and how an event
// edits the account record.
#include <boost/describe/class.hpp>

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
#include "base/serde/record.h"
#include "base/time/date_time.h"
#include "core/exchanges/common/account_state.h"
#include "exchanges/binance/records/time_codec.h"

namespace vantrell::core::exchanges::binance_api {

// ---- wire records ---------------------------------------------------------------------------

// The order object of "executionReport" and of "ORDER_TRADE_UPDATE" (its "o").
struct WireOrderUpdate {
  std::optional<std::string> client_id;  // c
  DateTime transaction_time;             // T
  std::string symbol;                    // s
  std::string side;                      // S
  std::optional<std::string> order_type; // o
  Decimal quantity;                      // q
  Decimal last_filled_qty;               // l
  Decimal price;                         // p
  Decimal last_filled_price;             // L
  std::string status;                    // X
  std::uint64_t order_id = 0;            // i
  Decimal cumulative_filled_qty;         // z
  std::optional<Decimal> realized_profit;   // rp
  std::optional<Decimal> commission;        // n
  std::optional<std::string> commission_asset;  // N
  std::optional<Decimal> stop_price;        // sp
  std::optional<bool> reduce_only;          // R
};
BOOST_DESCRIBE_STRUCT(WireOrderUpdate, (),
                      (client_id, transaction_time, symbol, side, order_type, quantity,
                       last_filled_qty, price, last_filled_price, status, order_id,
                       cumulative_filled_qty, realized_profit, commission, commission_asset,
                       stop_price, reduce_only))
void serde_record(serde::RecordBuilder<WireOrderUpdate>& r);

struct WireFuturesBalance {
  std::string asset;       // a
  Decimal wallet_balance;  // wb
};
BOOST_DESCRIBE_STRUCT(WireFuturesBalance, (), (asset, wallet_balance))
void serde_record(serde::RecordBuilder<WireFuturesBalance>& r);

struct WireFuturesPosition {
  std::string symbol;     // s
  Decimal amount;         // pa
  Decimal entry_price;    // ep
};
BOOST_DESCRIBE_STRUCT(WireFuturesPosition, (), (symbol, amount, entry_price))
void serde_record(serde::RecordBuilder<WireFuturesPosition>& r);

struct WireFuturesAccount {
  std::vector<WireFuturesBalance> balances;    // B / balances
  std::vector<WireFuturesPosition> positions;  // P / positions
};
BOOST_DESCRIBE_STRUCT(WireFuturesAccount, (), (balances, positions))
void serde_record(serde::RecordBuilder<WireFuturesAccount>& r);

struct WireAlgoUpdate {
  std::optional<std::string> client_algo_id;  // caid
  std::uint64_t algo_id = 0;                  // aid
  std::string symbol;                         // s
  std::string status;                         // X
};
BOOST_DESCRIBE_STRUCT(WireAlgoUpdate, (), (client_algo_id, algo_id, symbol, status))
void serde_record(serde::RecordBuilder<WireAlgoUpdate>& r);

struct WireSpotBalance {
  std::string asset;  // a
  Decimal free;       // f
  Decimal locked;     // l
};
BOOST_DESCRIBE_STRUCT(WireSpotBalance, (), (asset, free, locked))
void serde_record(serde::RecordBuilder<WireSpotBalance>& r);

struct WireOcoLeg {
  std::string symbol;           // s
  std::uint64_t order_id = 0;   // i
  std::string client_order_id;  // c
};
BOOST_DESCRIBE_STRUCT(WireOcoLeg, (), (symbol, order_id, client_order_id))
void serde_record(serde::RecordBuilder<WireOcoLeg>& r);

struct WireListStatus {
  std::string symbol;             // s
  std::int64_t order_list_id = 0; // g
  std::string list_status_type;   // l
  std::string list_order_status;  // L
  std::vector<WireOcoLeg> legs;   // O
};
BOOST_DESCRIBE_STRUCT(WireListStatus, (),
                      (symbol, order_list_id, list_status_type, list_order_status, legs))
void serde_record(serde::RecordBuilder<WireListStatus>& r);

// ---- the event ------------------------------------------------------------------------------

struct OrderUpdate {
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

namespace user_data {
struct OrderTrade {
  OrderUpdate order;
  std::optional<account::AccountFill> trade;
};
struct Account {
  std::vector<account::Balance> balances;
  std::vector<account::Position> positions;
};
struct Algo {
  std::string algo_id;
  std::string symbol;
  std::string status;
};
struct OcoStatus {
  std::int64_t order_list_id = 0;
  std::string symbol;
  std::string list_status_type;
  std::string list_order_status;
  std::vector<std::pair<std::uint64_t, std::string>> legs;
};
}  // namespace user_data
using UserDataUpdate =
    std::variant<user_data::OrderTrade, user_data::Account, user_data::Algo, user_data::OcoStatus>;

// The quote assets whose commission counts as a fee in the quote currency.
bool is_fee_asset(std::string_view asset);

user_data::OrderTrade order_trade_from_wire(const WireOrderUpdate& wire);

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

// Applies one event to the account record (the caller holds the slot's lock).
void apply_user_data_update(common::AccountSnapshot& state, const UserDataUpdate& update,
                            KnownAlgoIds& algo_ids);

}  // namespace vantrell::core::exchanges::binance_api

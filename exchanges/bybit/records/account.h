#pragma once
// Bybit's account records: balances, positions, orders, fills, the transaction log, cancels,
// and the bodies of the position calls. The REST replies and the private stream's topics
// (ws.h) share them.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/decimal/decimal.h"
#include "base/serde/codecs/decimal.h"
#include "base/serde/record.h"
#include "base/time/date_time.h"
#include "exchanges/bybit/records/codecs.h"
#include "exchanges/bybit/records/envelope.h"

namespace vantrell::exchanges::bybit::records {

// The market of a request or record: "spot" or "linear" (linear contracts, the futures market).
enum class Category : std::uint8_t { Spot, Futures };
BOOST_DESCRIBE_ENUM(Category, Spot, Futures)
inline void serde_record(serde::EnumBuilder<Category>& e) {
  e.name("Category").rename(Category::Spot, "spot").rename(Category::Futures, "linear");
}
inline std::string_view category_text(Category c) {
  return c == Category::Futures ? "linear" : "spot";
}
inline std::string_view category_text(bool linear) { return linear ? "linear" : "spot"; }

enum class OrderType : std::uint8_t { Market, Limit, Unknown };
BOOST_DESCRIBE_ENUM(OrderType, Market, Limit, Unknown)
inline void serde_record(serde::EnumBuilder<OrderType>& e) {
  e.name("OrderType").rename(OrderType::Unknown, "UNKNOWN");
}

enum class OrderStatus : std::uint8_t {
  New,
  Filled,
  PartiallyFilled,
  PartiallyFilledCanceled,
  Cancelled,
  Untriggered,
  Rejected,
  Triggered,
  Deactivated
};
BOOST_DESCRIBE_ENUM(OrderStatus, New, Filled, PartiallyFilled, PartiallyFilledCanceled, Cancelled,
                    Untriggered, Rejected, Triggered, Deactivated)
inline void serde_record(serde::EnumBuilder<OrderStatus>& e) { e.name("OrderStatus"); }

// "Trade" for an ordinary fill; every other text is Other.
enum class ExecType : std::uint8_t { Trade, Other };
BOOST_DESCRIBE_ENUM(ExecType, Trade, Other)
inline void serde_record(serde::EnumBuilder<ExecType>& e) {
  e.name("ExecType").catch_all(ExecType::Other);
}

enum class TransactionType : std::uint8_t { Trade, Settlement };
BOOST_DESCRIBE_ENUM(TransactionType, Trade, Settlement)
inline void serde_record(serde::EnumBuilder<TransactionType>& e) {
  e.name("TransactionType").rename_all(serde::RenameRule::Upper);
}

struct Balance {
  std::string coin;
  Decimal usd_value;
  Decimal wallet_balance;
  Decimal locked;
  Decimal unrealised_pnl;
  friend bool operator==(const Balance&, const Balance&) = default;
};
BOOST_DESCRIBE_STRUCT(Balance, (), (coin, usd_value, wallet_balance, locked, unrealised_pnl))
inline void serde_record(serde::RecordBuilder<Balance>& r) {
  r.name("Balance").rename_all(serde::RenameRule::Camel);
}

struct Balances {
  std::vector<Balance> coin;
  friend bool operator==(const Balances&, const Balances&) = default;
};
BOOST_DESCRIBE_STRUCT(Balances, (), (coin))
inline void serde_record(serde::RecordBuilder<Balances>& r) {
  r.name("Balances");
}

// One position (/v5/position/list and the "position" topic). `avgPrice` is another name of
// `entryPrice`; an empty side is none; a missing positionIdx is 0.
struct Position {
  std::string symbol;
  std::optional<Side> side;
  Decimal size;
  Decimal position_value;
  Decimal entry_price;
  Decimal unrealised_pnl;
  std::uint8_t position_idx = 0;
  friend bool operator==(const Position&, const Position&) = default;
};
BOOST_DESCRIBE_STRUCT(Position, (),
                      (symbol, side, size, position_value, entry_price, unrealised_pnl,
                       position_idx))
inline void serde_record(serde::RecordBuilder<Position>& r) {
  r.name("Position").rename_all(serde::RenameRule::Camel);
  r.field(&Position::side).codec<OptionalSide>().required();
  r.field(&Position::entry_price).alias("avgPrice");
  r.field(&Position::position_idx).defaulted();
}

struct PositionInfo {
  std::string symbol;
  Decimal leverage;
  friend bool operator==(const PositionInfo&, const PositionInfo&) = default;
};
BOOST_DESCRIBE_STRUCT(PositionInfo, (), (symbol, leverage))
inline void serde_record(serde::RecordBuilder<PositionInfo>& r) {
  r.name("PositionInfo");
}

// One order (/v5/order/realtime and the "order" topic).
struct AccountOrder {
  std::optional<Category> category;
  std::optional<std::string> order_link_id;
  std::string symbol;
  std::string order_id;
  Side side = Side::Buy;
  OrderType order_type = OrderType::Limit;
  Decimal price;
  Decimal qty;
  Decimal cum_exec_qty;
  OrderStatus order_status = OrderStatus::New;
  bool reduce_only = false;
  Decimal closed_pnl;
  DateTime created_time;
  std::optional<Decimal> trigger_price;
  std::optional<std::string> stop_order_type;
  friend bool operator==(const AccountOrder&, const AccountOrder&) = default;
};
BOOST_DESCRIBE_STRUCT(AccountOrder, (),
                      (category, order_link_id, symbol, order_id, side, order_type, price, qty,
                       cum_exec_qty, order_status, reduce_only, closed_pnl, created_time,
                       trigger_price, stop_order_type))
inline void serde_record(serde::RecordBuilder<AccountOrder>& r) {
  r.name("AccountOrder").rename_all(serde::RenameRule::Camel);
  r.field(&AccountOrder::closed_pnl).defaulted();
  r.field(&AccountOrder::created_time).codec<MillisText>();
  r.field(&AccountOrder::trigger_price).codec<serde::OptionalDecimalText>().optional();
  r.field(&AccountOrder::stop_order_type).codec<NonEmptyText>().optional();
}

// One element of the cancel-all reply.
struct CancelOrderResponse {
  std::string order_id;
  friend bool operator==(const CancelOrderResponse&, const CancelOrderResponse&) = default;
};
BOOST_DESCRIBE_STRUCT(CancelOrderResponse, (), (order_id))
inline void serde_record(serde::RecordBuilder<CancelOrderResponse>& r) {
  r.name("CancelOrderResponse").rename_all(serde::RenameRule::Camel);
}

// One fill of /v5/execution/list.
struct AccountTrade {
  std::string symbol;
  ExecType exec_type = ExecType::Trade;
  Side side = Side::Buy;
  std::string order_id;
  DateTime exec_time;
  Decimal exec_price;
  Decimal exec_qty;
  // Not every reply carries these: a fill without them keeps zero and the asset empty.
  Decimal exec_fee;
  std::string fee_currency;
  friend bool operator==(const AccountTrade&, const AccountTrade&) = default;
};
BOOST_DESCRIBE_STRUCT(AccountTrade, (),
                      (symbol, exec_type, side, order_id, exec_time, exec_price, exec_qty,
                       exec_fee, fee_currency))
inline void serde_record(serde::RecordBuilder<AccountTrade>& r) {
  r.name("AccountTrade").rename_all(serde::RenameRule::Camel);
  r.field(&AccountTrade::exec_time).codec<MillisText>();
  r.field(&AccountTrade::exec_fee).defaulted();
  r.field(&AccountTrade::fee_currency).defaulted();
}

// One entry of /v5/account/transaction-log.
struct Transaction {
  std::string symbol;
  Side side = Side::Buy;
  std::string order_id;
  DateTime transaction_time;
  TransactionType type = TransactionType::Trade;
  Decimal change;
  Decimal qty;
  Decimal trade_price;
  Decimal fee;
  friend bool operator==(const Transaction&, const Transaction&) = default;
};
BOOST_DESCRIBE_STRUCT(Transaction, (),
                      (symbol, side, order_id, transaction_time, type, change, qty, trade_price,
                       fee))
inline void serde_record(serde::RecordBuilder<Transaction>& r) {
  r.name("Transaction").rename_all(serde::RenameRule::Camel);
  r.field(&Transaction::transaction_time).codec<MillisText>();
}

// One execution of the private "execution" topic.
struct Execution {
  Category category = Category::Spot;
  std::string symbol;
  std::string order_id;
  Side side = Side::Buy;
  Decimal order_price;
  Decimal order_qty;
  OrderType order_type = OrderType::Limit;
  Decimal exec_price;
  Decimal exec_qty;
  ExecType exec_type = ExecType::Trade;
  bool is_maker = false;
  DateTime exec_time;
  Decimal exec_pnl;
  // Not in every message: zero and empty when absent. A negative fee is a rebate.
  Decimal exec_fee;
  std::string fee_currency;
  std::optional<std::string> order_link_id;
  friend bool operator==(const Execution&, const Execution&) = default;
};
BOOST_DESCRIBE_STRUCT(Execution, (),
                      (category, symbol, order_id, side, order_price, order_qty, order_type,
                       exec_price, exec_qty, exec_type, is_maker, exec_time, exec_pnl, exec_fee,
                       fee_currency, order_link_id))
inline void serde_record(serde::RecordBuilder<Execution>& r) {
  r.name("Execution").rename_all(serde::RenameRule::Camel);
  r.field(&Execution::exec_time).codec<MillisText>();
  r.field(&Execution::exec_pnl).defaulted();
  r.field(&Execution::exec_fee).defaulted();
  r.field(&Execution::fee_currency).defaulted();
}

// Request bodies (written compact with keys in byte order by the request core).
enum class TpslMode : std::uint8_t { Full, Partial };
BOOST_DESCRIBE_ENUM(TpslMode, Full, Partial)
inline void serde_record(serde::EnumBuilder<TpslMode>& e) { e.name("TpslMode"); }

enum class TriggerBy : std::uint8_t { LastPrice, MarkPrice, IndexPrice };
BOOST_DESCRIBE_ENUM(TriggerBy, LastPrice, MarkPrice, IndexPrice)
inline void serde_record(serde::EnumBuilder<TriggerBy>& e) { e.name("TriggerBy"); }

struct SetLeverageRequest {
  Category category = Category::Futures;
  std::string symbol;
  std::string buy_leverage;
  std::string sell_leverage;
  friend bool operator==(const SetLeverageRequest&, const SetLeverageRequest&) = default;
};
BOOST_DESCRIBE_STRUCT(SetLeverageRequest, (), (category, symbol, buy_leverage, sell_leverage))
inline void serde_record(serde::RecordBuilder<SetLeverageRequest>& r) {
  r.name("SetLeverageRequest").rename_all(serde::RenameRule::Camel);
}

struct TradingStopRequest {
  Category category = Category::Futures;
  std::string symbol;
  std::uint8_t position_idx = 0;
  std::optional<TpslMode> tpsl_mode;
  std::optional<Decimal> take_profit;
  std::optional<Decimal> stop_loss;
  std::optional<TriggerBy> tp_trigger_by;
  std::optional<TriggerBy> sl_trigger_by;
  std::optional<Decimal> tp_size;
  std::optional<Decimal> sl_size;
  std::optional<OrderType> tp_order_type;
  std::optional<OrderType> sl_order_type;
  std::optional<Decimal> trailing_stop;
  std::optional<Decimal> active_price;
  friend bool operator==(const TradingStopRequest&, const TradingStopRequest&) = default;
};
BOOST_DESCRIBE_STRUCT(TradingStopRequest, (),
                      (category, symbol, position_idx, tpsl_mode, take_profit, stop_loss,
                       tp_trigger_by, sl_trigger_by, tp_size, sl_size, tp_order_type,
                       sl_order_type, trailing_stop, active_price))
inline void serde_record(serde::RecordBuilder<TradingStopRequest>& r) {
  r.name("TradingStopRequest").rename_all(serde::RenameRule::Camel);
  r.field(&TradingStopRequest::tpsl_mode).skip_if_empty();
  r.field(&TradingStopRequest::take_profit).skip_if_empty();
  r.field(&TradingStopRequest::stop_loss).skip_if_empty();
  r.field(&TradingStopRequest::tp_trigger_by).skip_if_empty();
  r.field(&TradingStopRequest::sl_trigger_by).skip_if_empty();
  r.field(&TradingStopRequest::tp_size).skip_if_empty();
  r.field(&TradingStopRequest::sl_size).skip_if_empty();
  r.field(&TradingStopRequest::tp_order_type).skip_if_empty();
  r.field(&TradingStopRequest::sl_order_type).skip_if_empty();
  r.field(&TradingStopRequest::trailing_stop).skip_if_empty();
  r.field(&TradingStopRequest::active_price).skip_if_empty();
}

struct CancelAllRequest {
  Category category = Category::Spot;
  std::string symbol;
  std::optional<std::string> order_filter;
  friend bool operator==(const CancelAllRequest&, const CancelAllRequest&) = default;
};
BOOST_DESCRIBE_STRUCT(CancelAllRequest, (), (category, symbol, order_filter))
inline void serde_record(serde::RecordBuilder<CancelAllRequest>& r) {
  r.name("CancelAllRequest").rename_all(serde::RenameRule::Camel);
  r.field(&CancelAllRequest::order_filter).skip_if_empty();
}

}  // namespace vantrell::exchanges::bybit::records

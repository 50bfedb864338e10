#pragma once
// BloFin WebSocket records. Every value stays as sent except decimals: text fields take only
// strings, decimal texts read the empty string as zero, optional decimal texts read null and
// the empty string as absent, and a missing key takes its field's default; at most one key
// of a record is required.
#include <optional>
#include <string>
#include <vector>

#include "base/decimal/decimal.h"
#include "base/serde/codecs/decimal.h"
#include "base/serde/json_value.h"
#include "base/serde/record.h"

namespace vantrell::exchanges::blofin::records {

// Declares a BloFin record: keys in camelCase, every field defaulted; decimal fields read
// decimal text, optional decimals optional decimal text.
template <class T>
serde::RecordBuilder<T>& blofin_record(serde::RecordBuilder<T>& r, std::string_view name) {
  r.name(name).rename_all(serde::RenameRule::Camel).all_defaulted();
  return r;
}
template <class T, class... F>
void decimal_text(serde::RecordBuilder<T>& r, F... fields) {
  (r.field(fields).template codec<serde::DecimalTextOrZero>(), ...);
}
template <class T, class... F>
void optional_decimal_text(serde::RecordBuilder<T>& r, F... fields) {
  (r.field(fields).template codec<serde::OptionalDecimalText>(), ...);
}

// --- public stream ----------------------------------------------------------------------------

struct TradeData {
  std::string trade_id;
  std::string side;
  Decimal price;
  Decimal size;
  std::string ts;
  friend bool operator==(const TradeData&, const TradeData&) = default;
};
BOOST_DESCRIBE_STRUCT(TradeData, (), (trade_id, side, price, size, ts))
inline void serde_record(serde::RecordBuilder<TradeData>& r) {
  blofin_record(r, "TradeData");
  r.field(&TradeData::price).required();
  r.field(&TradeData::size).required();
  decimal_text(r, &TradeData::price, &TradeData::size);
}

using TextRows = std::vector<std::vector<std::string>>;

// --- private stream -------------------------------------------------------------------------

struct Position {
  std::string position_id, inst_id, inst_type, margin_mode, position_side, adl;
  Decimal positions, available_positions, average_price, margin, mark_price;
  std::optional<Decimal> margin_ratio, liquidation_price;
  Decimal unrealized_pnl;
  std::optional<Decimal> unrealized_pnl_ratio, initial_margin, maintenance_margin;
  Decimal leverage;
  std::string create_time, update_time;
  friend bool operator==(const Position&, const Position&) = default;
};
BOOST_DESCRIBE_STRUCT(Position, (),
                      (position_id, inst_id, inst_type, margin_mode, position_side, adl, positions,
                       available_positions, average_price, margin, mark_price, margin_ratio,
                       liquidation_price, unrealized_pnl, unrealized_pnl_ratio, initial_margin,
                       maintenance_margin, leverage, create_time, update_time))
inline void serde_record(serde::RecordBuilder<Position>& r) {
  blofin_record(r, "Position");
  r.field(&Position::inst_id).required();
  decimal_text(r, &Position::positions, &Position::available_positions, &Position::average_price,
               &Position::margin, &Position::mark_price, &Position::unrealized_pnl,
               &Position::leverage);
  optional_decimal_text(r, &Position::margin_ratio, &Position::liquidation_price,
                        &Position::unrealized_pnl_ratio, &Position::initial_margin,
                        &Position::maintenance_margin);
}

struct AccountBalanceDetail {
  std::string currency;
  Decimal equity, balance, available, frozen;
  std::optional<Decimal> unrealized_pnl;
  friend bool operator==(const AccountBalanceDetail&, const AccountBalanceDetail&) = default;
};
BOOST_DESCRIBE_STRUCT(AccountBalanceDetail, (),
                      (currency, equity, balance, available, frozen, unrealized_pnl))
inline void serde_record(serde::RecordBuilder<AccountBalanceDetail>& r) {
  blofin_record(r, "AccountBalanceDetail");
  r.field(&AccountBalanceDetail::currency).required();
  decimal_text(r, &AccountBalanceDetail::equity, &AccountBalanceDetail::balance,
               &AccountBalanceDetail::available, &AccountBalanceDetail::frozen);
  optional_decimal_text(r, &AccountBalanceDetail::unrealized_pnl);
}

struct AccountEvent {
  std::string ts;
  std::optional<Decimal> total_equity, isolated_equity;
  std::vector<AccountBalanceDetail> details;
  friend bool operator==(const AccountEvent&, const AccountEvent&) = default;
};
BOOST_DESCRIBE_STRUCT(AccountEvent, (), (ts, total_equity, isolated_equity, details))
inline void serde_record(serde::RecordBuilder<AccountEvent>& r) {
  blofin_record(r, "AccountEvent");
  optional_decimal_text(r, &AccountEvent::total_equity, &AccountEvent::isolated_equity);
}

struct TpSlOrder {
  std::string tpsl_id, inst_id, margin_mode, position_side, side;
  std::optional<Decimal> tp_trigger_price, tp_order_price, sl_trigger_price, sl_order_price, size;
  std::string state;
  Decimal leverage;
  bool reduce_only = false;
  std::optional<Decimal> actual_size;
  std::string client_order_id, order_category, create_time, broker_id;
  friend bool operator==(const TpSlOrder&, const TpSlOrder&) = default;
};
BOOST_DESCRIBE_STRUCT(TpSlOrder, (),
                      (tpsl_id, inst_id, margin_mode, position_side, side, tp_trigger_price,
                       tp_order_price, sl_trigger_price, sl_order_price, size, state, leverage,
                       reduce_only, actual_size, client_order_id, order_category, create_time,
                       broker_id))
inline void serde_record(serde::RecordBuilder<TpSlOrder>& r) {
  blofin_record(r, "TpSlOrder");
  r.field(&TpSlOrder::inst_id).required();
  decimal_text(r, &TpSlOrder::leverage);
  optional_decimal_text(r, &TpSlOrder::tp_trigger_price, &TpSlOrder::tp_order_price,
                        &TpSlOrder::sl_trigger_price, &TpSlOrder::sl_order_price, &TpSlOrder::size,
                        &TpSlOrder::actual_size);
}

struct FundingRateData {
  std::string inst_id;
  Decimal funding_rate;
  std::string funding_time;
  friend bool operator==(const FundingRateData&, const FundingRateData&) = default;
};
BOOST_DESCRIBE_STRUCT(FundingRateData, (), (inst_id, funding_rate, funding_time))
inline void serde_record(serde::RecordBuilder<FundingRateData>& r) {
  blofin_record(r, "FundingRateData");
  r.field(&FundingRateData::funding_rate).required();
  decimal_text(r, &FundingRateData::funding_rate);
}

struct Order {
  std::string order_id, client_order_id, inst_id, inst_type, margin_mode, position_side, side,
      order_type;
  std::optional<Decimal> price;
  Decimal size;
  bool reduce_only = false;
  Decimal leverage;
  std::string state;
  Decimal filled_size;
  std::optional<Decimal> filled_amount, average_price;
  Decimal fee, pnl;
  std::string create_time, update_time, order_category;
  std::optional<Decimal> tp_trigger_price;
  std::string tp_trigger_price_type;
  std::optional<Decimal> tp_order_price, sl_trigger_price;
  std::string sl_trigger_price_type;
  std::optional<Decimal> sl_order_price;
  std::string algo_client_order_id, algo_id, cancel_source, cancel_source_reason, broker_id;
  friend bool operator==(const Order&, const Order&) = default;
};
BOOST_DESCRIBE_STRUCT(Order, (),
                      (order_id, client_order_id, inst_id, inst_type, margin_mode, position_side,
                       side, order_type, price, size, reduce_only, leverage, state, filled_size,
                       filled_amount, average_price, fee, pnl, create_time, update_time,
                       order_category, tp_trigger_price, tp_trigger_price_type, tp_order_price,
                       sl_trigger_price, sl_trigger_price_type, sl_order_price,
                       algo_client_order_id, algo_id, cancel_source, cancel_source_reason,
                       broker_id))
inline void serde_record(serde::RecordBuilder<Order>& r) {
  blofin_record(r, "Order");
  r.field(&Order::inst_id).required();
  decimal_text(r, &Order::size, &Order::leverage, &Order::filled_size, &Order::fee, &Order::pnl);
  optional_decimal_text(r, &Order::price, &Order::filled_amount, &Order::average_price,
                        &Order::tp_trigger_price, &Order::tp_order_price, &Order::sl_trigger_price,
                        &Order::sl_order_price);
}

struct AlgoAttached {
  std::optional<Decimal> tp_trigger_price, tp_order_price;
  std::optional<std::string> tp_trigger_price_type;
  std::optional<Decimal> sl_trigger_price, sl_order_price;
  std::optional<std::string> sl_trigger_price_type;
  friend bool operator==(const AlgoAttached&, const AlgoAttached&) = default;
};
BOOST_DESCRIBE_STRUCT(AlgoAttached, (),
                      (tp_trigger_price, tp_order_price, tp_trigger_price_type, sl_trigger_price,
                       sl_order_price, sl_trigger_price_type))
inline void serde_record(serde::RecordBuilder<AlgoAttached>& r) {
  blofin_record(r, "AlgoAttached");
  optional_decimal_text(r, &AlgoAttached::tp_trigger_price, &AlgoAttached::tp_order_price,
                        &AlgoAttached::sl_trigger_price, &AlgoAttached::sl_order_price);
}

struct AlgoOrder {
  std::string algo_id, client_order_id, inst_id, margin_mode, position_side, side;
  Decimal size, leverage;
  std::string state;
  std::optional<Decimal> actual_size;
  Decimal trigger_price;
  std::string trigger_price_type, broker_id, create_time;
  std::vector<AlgoAttached> attach_algo_orders;
  friend bool operator==(const AlgoOrder&, const AlgoOrder&) = default;
};
BOOST_DESCRIBE_STRUCT(AlgoOrder, (),
                      (algo_id, client_order_id, inst_id, margin_mode, position_side, side, size,
                       leverage, state, actual_size, trigger_price, trigger_price_type, broker_id,
                       create_time, attach_algo_orders))
inline void serde_record(serde::RecordBuilder<AlgoOrder>& r) {
  blofin_record(r, "AlgoOrder");
  r.field(&AlgoOrder::inst_id).required();
  decimal_text(r, &AlgoOrder::size, &AlgoOrder::leverage, &AlgoOrder::trigger_price);
  optional_decimal_text(r, &AlgoOrder::actual_size);
}

// The readers of a message's `data`, by channel. Each takes the parsed value.
std::expected<std::vector<TradeData>, SerdeError> read_trades(const JsonValue& data);
std::expected<TextRows, SerdeError> read_text_rows(const JsonValue& value);
std::expected<std::vector<Position>, SerdeError> read_positions(const JsonValue& data);
std::expected<std::vector<TpSlOrder>, SerdeError> read_tpsl_orders(const JsonValue& data);
std::expected<std::vector<FundingRateData>, SerdeError> read_funding_rates(const JsonValue& data);
std::expected<std::vector<Order>, SerdeError> read_orders(const JsonValue& data);
std::expected<std::vector<AlgoOrder>, SerdeError> read_algo_orders(const JsonValue& data);
// "account": an array is a list of events of which the last is passed on (an empty one
// passes nothing on); any other value is one event.
std::expected<std::optional<AccountEvent>, SerdeError> read_account_data(const JsonValue& data);

}  // namespace vantrell::exchanges::blofin::records

#pragma once
// Plain records that the order book carries: the pane settings it was built with, one public
// trade, the user's orders as the book shows them and the book's event list.
#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>

#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "base/decimal/decimal.h"
#include "base/time/clock.h"
#include "base/time/date_time.h"
#include "base/time/time_delta.h"
#include "core/market/exchange.h"
#include "core/market/symbol.h"
#include "core/market/time_frame.h"

namespace vantrell::core::order_book {

// ---- pane settings -----------------------------------------------------------------------

// The unit volumes are counted in: base asset, quote asset (price × quantity) or whole
// contracts.
enum class CurrencyType : std::uint8_t { Base, Quote, Lots };
BOOST_DESCRIBE_ENUM(CurrencyType, Base, Quote, Lots)

struct TradesSettings {
  std::uint32_t visible = 100;  // the most prints the tape keeps
  TimeDelta grouping_interval = TimeDelta::milliseconds(100);
  bool extend_grouping = false;
  Decimal min_size_filter;
  Decimal min_size_keep_gap;
  Decimal min_value_label;
  CurrencyType values_in = CurrencyType::Base;
  std::uint32_t print_decimals = 0;
};

struct DisplaySettings {
  bool auto_volume_fill = true;
  Decimal manual_volume_fill;
  bool large_print_alert = false;
  Decimal large_print_min_size;
  Decimal large_volume_1;
  Decimal large_volume_2;
  bool large_volume_1_alert = false;
  bool large_volume_2_alert = false;
  Decimal large_volume_alert_max_distance;  // percent
};

struct TradingSettings {
  CurrencyType order_values_in = CurrencyType::Base;
};

struct ClusterSettings {
  market::TimeFrame time_frame{market::TimeUnit::Minute, 5};
  CurrencyType values_in = CurrencyType::Base;
  std::uint64_t history_bars = 100;
  Decimal imbalance_threshold = Decimal(3);
  Decimal imbalance_min_volume;
  std::uint64_t stacked_min_length = 3;
};

// The order-book pane's settings as the book keeps a copy of them.
struct OrderBookSettings {
  std::uint64_t max_depth = 60;             // ladder rows
  std::uint32_t auto_center_threshold = 3;  // rows
  double max_volume_percentile = 0.9;       // a fraction
  bool dynamic_price_rescale = false;
  CurrencyType values_in = CurrencyType::Base;
  TradesSettings trades;
  DisplaySettings display;
  TradingSettings trading;
  ClusterSettings cluster;
};

// ---- trades ------------------------------------------------------------------------------

// One public trade as every trade stream and REST fetch delivers it. `is_buyer_maker` true is
// a sell print (the seller hit the bid).
struct MarketTrade {
  DateTime time;
  Decimal price;
  Decimal qty;
  bool is_buyer_maker = false;

  friend bool operator==(const MarketTrade&, const MarketTrade&) = default;
};
BOOST_DESCRIBE_STRUCT(MarketTrade, (), (time, price, qty, is_buyer_maker))

// ---- the user's orders -------------------------------------------------------------------

enum class Side : std::uint8_t { Buy, Sell };
BOOST_DESCRIBE_ENUM(Side, Buy, Sell)

enum class OrderType : std::uint8_t { Limit, Market, StopMarket, StopLimit, TrailingStop };
BOOST_DESCRIBE_ENUM(OrderType, Limit, Market, StopMarket, StopLimit, TrailingStop)

// One order of the user as the book shows it.
struct AccountOrder {
  std::optional<std::string> client_id;
  std::string order_id;
  std::string symbol;
  Side side = Side::Buy;
  Decimal price;  // zero for an order without a limit price
  Decimal qty;
  DateTime time;
  OrderType order_type = OrderType::Limit;
  std::optional<Decimal> trigger_price;
  bool reduce_only = false;

  friend bool operator==(const AccountOrder&, const AccountOrder&) = default;
};
BOOST_DESCRIBE_STRUCT(AccountOrder, (),
                      (client_id, order_id, symbol, side, price, qty, time, order_type,
                       trigger_price, reduce_only))

enum class UnconfirmedKind : std::uint8_t { Place, Cancel };
BOOST_DESCRIBE_ENUM(UnconfirmedKind, Place, Cancel)

// How far the exchange has taken an in-flight record over.
enum class AckStage : std::uint8_t { New, Acknowledged, Listed, ListedAcknowledged };
BOOST_DESCRIBE_ENUM(AckStage, New, Acknowledged, Listed, ListedAcknowledged)

// An order placed or cancelled that the exchange has not reported yet.
struct UnconfirmedOrder {
  AccountOrder order;
  DateTime added_at;
  UnconfirmedKind kind = UnconfirmedKind::Place;
  bool in_flight = false;
  AckStage stage = AckStage::New;
};

// The response time of the last order request of a book.
struct OrderPingIdle {};
struct OrderPingPending {
  std::string request_id;
  MonotonicInstant sent_at;
};
struct OrderPingMeasured {
  std::optional<std::chrono::nanoseconds> response_time;  // none when the clock ran backwards
  MonotonicInstant sent_at;
};
using OrderPing = std::variant<OrderPingIdle, OrderPingPending, OrderPingMeasured>;

// Which side of a symbol a position is: Both in one-way mode (one position per symbol, its
// size signed); Long and Short in hedge mode, where an account holds both at once.
enum class PositionSide : std::uint8_t { Both, Long, Short };
BOOST_DESCRIBE_ENUM(PositionSide, Both, Long, Short)

// The account's position in the book's symbol.
struct Position {
  std::string symbol;
  std::optional<std::string> detail;
  Decimal entry_price;
  Decimal size;  // negative for a short position
  std::optional<Decimal> extra;
  std::optional<Decimal> unrealized_pnl;
  PositionSide side = PositionSide::Both;
};

// Positions are keyed by symbol and side, so that hedge-mode long and short positions of one
// symbol are two entries, never one overwriting the other.
// A bare symbol names its one-way position.
struct PositionKey {
  PositionKey() = default;
  PositionKey(std::string symbol_text, PositionSide position_side = PositionSide::Both)
      : symbol(std::move(symbol_text)), side(position_side) {}
  PositionKey(const char* symbol_text) : symbol(symbol_text) {}

  std::string symbol;
  PositionSide side = PositionSide::Both;
  friend auto operator<=>(const PositionKey&, const PositionKey&) = default;
  friend bool operator==(const PositionKey&, const PositionKey&) = default;
};
inline PositionKey position_key(const Position& p) {
  return PositionKey{p.symbol, p.side};
}

// A trailing stop the book follows: the extreme price moves with the mid price.
struct TrailingStop {
  Decimal offset_percent;
  Decimal extreme;
  std::uint8_t direction = 0;  // 1 up, otherwise down
};

// The distance of a trailing stop: a price distance or a percentage.
struct TrailOffset {
  enum class Kind : std::uint8_t { Abs, Percent };
  Kind kind = Kind::Abs;
  Decimal value;

  static TrailOffset abs(Decimal v) { return {Kind::Abs, v}; }
  static TrailOffset percent(Decimal v) { return {Kind::Percent, v}; }

  friend bool operator==(const TrailOffset&, const TrailOffset&) = default;
};

// A conditional order registered when it was placed: the whole request, so that the order can
// be placed again as it was (with a new quantity when the position changes size).
struct ConditionalRegistration {
  std::optional<std::string> client_id;
  Side side = Side::Buy;
  OrderType order_type = OrderType::StopMarket;
  std::optional<Decimal> price;
  Decimal qty;
  std::optional<Decimal> trigger_price;
  bool reduce_only = false;
  market::SymbolPair pair;
  market::MarketType market_type = market::MarketType::Futures;
  bool trigger_above = false;  // the trigger fires when the price rises to it
  std::optional<TrailOffset> trail_offset;

  friend bool operator==(const ConditionalRegistration&, const ConditionalRegistration&) = default;
};

// The kinds of conditional orders, by the prefix of their client id.
enum class ConditionalKind : std::uint8_t { StopLoss, TakeProfit, Trailing, LimitBuy, LimitSell };
BOOST_DESCRIBE_ENUM(ConditionalKind, StopLoss, TakeProfit, Trailing, LimitBuy, LimitSell)
inline constexpr std::size_t kConditionalKinds = 5;

// ---- book events -------------------------------------------------------------------------

struct LargeVolumeEvent {
  bool second = false;  // the second threshold
};
struct SpreadJumpEvent {
  Decimal from;
  Decimal to;
};
struct LargeTradeEvent {
  bool is_buyer_maker = false;
  Decimal qty;
  Decimal price;
};
struct PriceAlertCrossedEvent {
  Decimal previous;
  Decimal current;
};
struct AlertPriceTradedEvent {
  Decimal price;
};
using BookEvent = std::variant<LargeVolumeEvent, SpreadJumpEvent, LargeTradeEvent,
                               PriceAlertCrossedEvent, AlertPriceTradedEvent>;

inline constexpr std::size_t kMaxBookEvents = 64;

// True when the symbol counts its quantities in whole contracts (Forex "_xp" symbols and
// Moscow Exchange "MOEX:" symbols), so volumes are never turned into quote units.
bool counts_contracts(std::string_view symbol);

}  // namespace vantrell::core::order_book

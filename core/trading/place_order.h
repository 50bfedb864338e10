#pragma once
// PlaceOrder: the order request the trading panes hand to an exchange adapter, the check every
// request passes before it is sent, and the kinds of conditional orders that the prefix of a
// client order id marks ("sl-", "tp-", "tr-", "lb-", "ls-").
#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "base/debug/debug.h"
#include "base/decimal/decimal.h"
#include "base/error/error.h"
#include "core/market/exchange.h"
#include "core/market/symbol.h"
#include "core/order_book/types.h"

namespace vantrell::core::trading {

using order_book::AccountOrder;
using order_book::OrderType;
using order_book::Side;

// The kind of a conditional order, read from its client id prefix; the value indexes the
// per-kind id lists of a book (StopLoss 0 .. LimitSell 4).
using OrderIdKind = order_book::ConditionalKind;

inline constexpr std::size_t kOrderIdKinds = 5;

// The distance of a trailing stop: a price distance or a percentage (the book keeps it with
// its registered conditional orders, so the type lives there).
using order_book::TrailOffset;

// One order request as the trading code builds it.
struct PlaceOrder {
  std::optional<std::string> client_id;
  market::SymbolPair pair;
  std::optional<Decimal> price;  // limit price
  Decimal qty;
  Side side = Side::Buy;
  OrderType order_type = OrderType::Limit;
  bool reduce_only = false;
  market::MarketType market_type = market::MarketType::Futures;
  std::optional<Decimal> trigger_price;  // stop or activation price
  bool trigger_above = false;            // the trigger fires when the price rises to it
  std::optional<TrailOffset> trail_offset;

  friend bool operator==(const PlaceOrder&, const PlaceOrder&) = default;
};

// The one-line form logs and messages carry ("PlaceOrder { client_id: None, pair: SymbolPair {
// base: \"BTC\", quote: \"USDT\" }, price: Some(100), ... }"): every field by name in declared
// order, absent values as None. The two flags are written Some(true) when set and None when
// not (a request never carries an explicit false).
void debug_fmt(DebugWriter& w, const PlaceOrder& order);

// The variant name: "Limit", "Market", "StopMarket", "StopLimit", "TrailingStop".
std::string_view order_type_name(OrderType type);
// "Buy" or "Sell".
std::string_view side_name(Side side);

// The exchange-independent check of a request; the error text is one of
//   "Quantity must be positive", "Price must be positive", "Trigger price must be positive",
//   "StopMarket order requires trigger_price", "StopLimit order requires trigger_price",
//   "StopLimit order requires limit price", "TrailingStop order requires trail_offset".
// Sizes, steps and other exchange rules are each adapter's business.
std::expected<void, TextError> validate_order_request(const PlaceOrder& order);

// The three-byte prefix of a kind: "sl-", "tp-", "tr-", "lb-", "ls-".
std::string_view order_id_kind_prefix(OrderIdKind kind);
// The kind a client id's first three bytes mark (case-sensitive); none for other beginnings
// and for ids shorter than three bytes.
// These read the order book's one table of kinds (order_book::client_id_kind).
std::optional<OrderIdKind> order_id_kind_of(std::string_view client_id);
std::optional<OrderIdKind> client_id_kind(const std::optional<std::string>& client_id);
// The kind of an account order by its client id.
std::optional<OrderIdKind> classify_order_id_prefix(const AccountOrder& order);
// True when the id begins with one of the five conditional prefixes.
bool has_conditional_prefix(const std::optional<std::string>& client_id);

// A new client order id: a random UUID (32 hex digits, no hyphens) behind the kind's prefix
// when there is one, so that every id fits the common 36-character limit of exchanges.
std::string new_client_id(std::optional<OrderIdKind> kind = std::nullopt);

}  // namespace vantrell::core::trading

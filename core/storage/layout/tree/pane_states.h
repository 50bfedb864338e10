#pragma once
// The two states of an order-book and of a recurring-orders pane leaf: the full pane record,
// or the reduced record of a pane that only follows its link (exchange, instrument and
// account, none of its own settings). The chart pane's pair lives with its record
// (core/storage/layout/panes/chart.h).
//
//   OrderBook(EmptyLinked((exchange: (...), symbol: (...), api_key: None)))
//   RecurringOrders(EmptyLinked((exchange: (...), pair: (...), api_key: "k")))
#include <boost/describe/class.hpp>

#include <optional>
#include <string>
#include <variant>

#include "base/serde/record.h"
#include "core/storage/layout/panes/order_book.h"
#include "core/storage/layout/panes/recurring_orders.h"
#include "core/market/exchange.h"
#include "core/market/symbol.h"

namespace vantrell::core::storage::layout::tree {

using panes::OrderBookPane;
using panes::RecurringOrdersPane;

// An order-book pane that follows its link; the account is optional.
struct OrderBookEmptyLinkedPane {
  market::Exchange exchange;
  market::SymbolPair symbol;
  std::optional<std::string> api_key;
  friend bool operator==(const OrderBookEmptyLinkedPane&,
                         const OrderBookEmptyLinkedPane&) = default;
};
BOOST_DESCRIBE_STRUCT(OrderBookEmptyLinkedPane, (), (exchange, symbol, api_key))
inline void serde_record(serde::RecordBuilder<OrderBookEmptyLinkedPane>& r) {
  r.name("OrderBookEmptyLinkedPane");
}

// A recurring-orders pane that follows its link; the account is required.
struct RecurringOrdersEmptyLinkedPane {
  market::Exchange exchange;
  market::SymbolPair pair;
  std::string api_key;
  friend bool operator==(const RecurringOrdersEmptyLinkedPane&,
                         const RecurringOrdersEmptyLinkedPane&) = default;
};
BOOST_DESCRIBE_STRUCT(RecurringOrdersEmptyLinkedPane, (), (exchange, pair, api_key))
inline void serde_record(serde::RecordBuilder<RecurringOrdersEmptyLinkedPane>& r) {
  r.name("RecurringOrdersEmptyLinkedPane");
}

// The cases of the two state choices, each holding its record.
struct OrderBookFull {
  OrderBookPane pane;
  friend bool operator==(const OrderBookFull&, const OrderBookFull&) = default;
};
BOOST_DESCRIBE_STRUCT(OrderBookFull, (), (pane))
inline void serde_record(serde::RecordBuilder<OrderBookFull>& r) {
  r.name("OrderBook").shape(serde::Shape::Newtype);
}

struct OrderBookEmptyLinked {
  OrderBookEmptyLinkedPane pane;
  friend bool operator==(const OrderBookEmptyLinked&, const OrderBookEmptyLinked&) = default;
};
BOOST_DESCRIBE_STRUCT(OrderBookEmptyLinked, (), (pane))
inline void serde_record(serde::RecordBuilder<OrderBookEmptyLinked>& r) {
  r.name("EmptyLinked").shape(serde::Shape::Newtype);
}

struct OrderBookPaneState : std::variant<OrderBookFull, OrderBookEmptyLinked> {
  using variant::variant;
};
inline void serde_record(serde::VariantBuilder<OrderBookPaneState>& v) {
  v.name("OrderBookPaneState");
}

struct RecurringOrdersFull {
  RecurringOrdersPane pane;
  friend bool operator==(const RecurringOrdersFull&, const RecurringOrdersFull&) = default;
};
BOOST_DESCRIBE_STRUCT(RecurringOrdersFull, (), (pane))
inline void serde_record(serde::RecordBuilder<RecurringOrdersFull>& r) {
  r.name("RecurringOrders").shape(serde::Shape::Newtype);
}

struct RecurringOrdersEmptyLinked {
  RecurringOrdersEmptyLinkedPane pane;
  friend bool operator==(const RecurringOrdersEmptyLinked&,
                         const RecurringOrdersEmptyLinked&) = default;
};
BOOST_DESCRIBE_STRUCT(RecurringOrdersEmptyLinked, (), (pane))
inline void serde_record(serde::RecordBuilder<RecurringOrdersEmptyLinked>& r) {
  r.name("EmptyLinked").shape(serde::Shape::Newtype);
}

struct RecurringOrdersPaneState : std::variant<RecurringOrdersFull, RecurringOrdersEmptyLinked> {
  using variant::variant;
};
inline void serde_record(serde::VariantBuilder<RecurringOrdersPaneState>& v) {
  v.name("RecurringOrdersPaneState");
}

}  // namespace vantrell::core::storage::layout::tree

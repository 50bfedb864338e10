#pragma once
// Books for the alert tests: a symbol with a 0.1 price step and sides set level by level.
#include <utility>
#include <vector>

#include "core/order_book/sequence.h"
#include "core/order_book/state.h"
#include "test_support.h"

namespace vantrell::core::alerts::testing {

inline order_book::OrderBookState make_book(order_book::OrderBookSettings settings = {}) {
  market::Symbol s;
  s.symbol = "BTCUSDT";
  s.pair = {"BTC", "USDT"};
  s.price_precision = dec("0.1");
  s.size_precision = dec("0.001");
  s.trading = true;
  return order_book::order_book_new(std::move(s), std::move(settings)).value();
}

using Levels = std::vector<std::pair<const char*, const char*>>;

// Replaces both sides with the given levels (an empty list leaves a side empty).
inline void set_book(order_book::OrderBookState& book, const Levels& bids, const Levels& asks) {
  static std::uint64_t id = 1;
  order_book::DepthMessage m;
  m.sequence = order_book::seq::Single{id++};
  m.is_snapshot = true;
  for (auto [p, q] : bids) m.bids.push_back({dec(p), dec(q)});
  for (auto [p, q] : asks) m.asks.push_back({dec(p), dec(q)});
  if (m.bids.empty() && m.asks.empty()) {
    order_book::order_book_reset(book);
    return;
  }
  auto r = order_book::order_book_apply_snapshot(book, m);
  ASSERT_TRUE(r) << r.error().message;
  book.book_events.clear();
}

template <class E>
std::vector<E> events_of(const order_book::OrderBookState& book) {
  std::vector<E> out;
  for (const auto& e : book.book_events) {
    if (const auto* v = std::get_if<E>(&e)) out.push_back(*v);
  }
  return out;
}

}  // namespace vantrell::core::alerts::testing

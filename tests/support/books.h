#pragma once
// Books placed by hand in an order-book registry, as a book stream would publish them.
#include <optional>
#include <string>
#include <utility>

#include "core/account/registry.h"

namespace vantrell::test {

// Places an empty book of `symbol` (pair base/USDT) under (symbol, account) and answers its
// cells.
inline core::account::BookControl place_book(core::account::OrderBookRegistry& registry,
                                             const std::string& symbol,
                                             std::optional<std::string> account,
                                             std::string base = "BTC") {
  core::order_book::OrderBookState state;
  state.symbol.symbol = symbol;
  state.symbol.pair = {std::move(base), "USDT"};
  return registry.add(core::account::book_key(symbol, std::move(account)),
                      core::account::BookEntry::holding(std::move(state)));
}

// The placed book, for set-up and checks while no task writes it (no lock is held after).
inline core::order_book::OrderBookState& unlocked_book(const core::account::BookControl& book) {
  return *book.slot->lock().value();
}

}  // namespace vantrell::test

#pragma once
// A registry of books for account tests: entries keyed by (symbol, account), initialised with
// an empty book of the symbol or left uninitialised.
#include <cstdint>
#include <optional>
#include <string>

#include "base/async/redraw_signal.h"
#include "base/decimal/decimal.h"
#include "core/account/registry.h"

namespace vantrell::core::account::testing {

inline Decimal d(std::string_view text) {
  return Decimal::parse_or_panic(text);
}

class Books {
 public:
  Books() { RedrawSignal::global().take(); }

  // Adds an entry holding an empty book of the symbol (`pane` tells two panes' books of one
  // symbol apart); its state is returned for set-up (no lock needed before use).
  OrderBookState& add(const std::string& symbol, std::optional<std::string> account,
                      std::string base = "BTC", std::uint64_t pane = 0) {
    OrderBookState state;
    state.symbol.symbol = symbol;
    state.symbol.pair = {std::move(base), "USDT"};
    auto key = book_key(symbol, std::move(account));
    key.subscriber.subscriber_number = pane;
    auto book = handle.registry->add(std::move(key), BookEntry::holding(std::move(state)));
    return *book.slot->lock().value();
  }
  // Adds an entry whose stream has placed no book yet.
  void add_uninitialised(const std::string& symbol, std::optional<std::string> account) {
    handle.registry->add(book_key(symbol, std::move(account)), BookEntry{});
  }
  BookControl book(const std::string& symbol, std::optional<std::string> account) {
    return *handle.registry->find(book_key(symbol, std::move(account)));
  }
  OrderBookState& state(const std::string& symbol, std::optional<std::string> account) {
    return *book(symbol, std::move(account)).slot->lock().value();
  }
  // Reads and clears the book's updated flag.
  bool take_changed(const std::string& symbol, std::optional<std::string> account) {
    return book(symbol, std::move(account)).take_updated();
  }
  OrderBookRegistry& registry() { return *handle.registry; }

  RegistryHandle handle;
};

}  // namespace vantrell::core::account::testing

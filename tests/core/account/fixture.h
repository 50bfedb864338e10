#pragma once
// A registry of books for account tests: entries keyed by (symbol, account), initialised with
// an empty book of the symbol or left uninitialised.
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

  // Adds an initialised entry; its state is returned for set-up (no lock needed before use).
  OrderBookState& add(const std::string& symbol, std::optional<std::string> account,
                      std::string base = "BTC") {
    BookEntry entry;
    entry.slot->state.emplace();
    entry.slot->state->symbol.symbol = symbol;
    entry.slot->state->symbol.pair = {std::move(base), "USDT"};
    auto& e = handle.registry->entries[BookKey{symbol, std::move(account)}] = entry;
    return *e.slot->state;
  }
  void add_uninitialised(const std::string& symbol, std::optional<std::string> account) {
    handle.registry->entries[BookKey{symbol, std::move(account)}] = BookEntry{};
  }
  BookEntry& entry(const std::string& symbol, std::optional<std::string> account) {
    return handle.registry->entries.at(BookKey{symbol, std::move(account)});
  }
  OrderBookState& state(const std::string& symbol, std::optional<std::string> account) {
    return *entry(symbol, std::move(account)).slot->state;
  }
  // Reads and clears the entry's changed flag.
  bool take_changed(const std::string& symbol, std::optional<std::string> account) {
    return entry(symbol, std::move(account)).changed->exchange(false);
  }
  OrderBookRegistry& registry() { return *handle.registry; }

  RegistryHandle handle;
};

}  // namespace vantrell::core::account::testing

#pragma once
// The fixed display order of exchanges (multi-exchange tabs, the financial results, the
// connections list) and the ordering of records by a reference list of keys.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/market/exchange.h"

namespace vantrell::gui::labels {

// The exchange's place in the display order; lower comes first, Alor (51) after all others.
std::uint8_t exchange_rank(core::market::ExchangeName name) noexcept;

// Compared market type first (Spot, Futures, Forex, Moex), then by rank.
std::pair<core::market::MarketType, std::uint8_t> exchange_display_key(
    const core::market::Exchange& exchange) noexcept;

// Sorts records by the display key of the exchange `exchange_of` gives for each; stable.
template <typename T, typename ExchangeOf>
void sort_by_exchange_display_order(std::vector<T>& records, ExchangeOf exchange_of) {
  std::stable_sort(records.begin(), records.end(), [&](const T& a, const T& b) {
    return exchange_display_key(exchange_of(a)) < exchange_display_key(exchange_of(b));
  });
}

// A reference key: an exchange name and a symbol.
using ReferenceKey = std::pair<core::market::ExchangeName, std::string>;

// The place of `key` in `reference`: the index of its last occurrence, or the list's size
// when it is not there (after every listed key).
std::size_t reference_position(const std::vector<ReferenceKey>& reference,
                               core::market::ExchangeName name, std::string_view symbol) noexcept;

// Sorts records by the place of their key (`key_of` returns an exchange name and a symbol) in
// `reference`; records whose key is not listed come last; stable.
template <typename T, typename KeyOf>
void sort_by_reference(std::vector<T>& records, const std::vector<ReferenceKey>& reference,
                       KeyOf key_of) {
  std::vector<std::pair<std::size_t, T>> keyed;
  keyed.reserve(records.size());
  for (T& r : records) {
    const auto [name, symbol] = key_of(std::as_const(r));
    keyed.emplace_back(reference_position(reference, name, symbol), std::move(r));
  }
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  records.clear();
  for (auto& [pos, r] : keyed) records.push_back(std::move(r));
}

// ---- The connections list ----------------------------------------------------------------

// The list's groups in their order: CEX, DEX, Forex, MOEX.
enum class ConnectionCategory : std::uint8_t { Cex, Dex, Forex, Moex };
ConnectionCategory connection_category(core::market::ExchangeName name) noexcept;
// "CEX", "DEX", "Forex", "MOEX".
std::string_view connection_category_label(ConnectionCategory category) noexcept;

// One authenticated connection of a loaded adapter. The key is never shown.
struct ConnectionEntry {
  std::string api_key;
  core::market::Exchange exchange;
  bool connected = false;
  friend bool operator==(const ConnectionEntry&, const ConnectionEntry&) = default;
};

// The entries by category (categories without entries left out), each group sorted by market
// type, then exchange name, keeping the order of equal entries.
std::vector<std::pair<ConnectionCategory, std::vector<ConnectionEntry>>> group_connections(
    std::vector<ConnectionEntry> entries);

}  // namespace vantrell::gui::labels

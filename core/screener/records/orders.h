#pragma once
// The orders in which the screener views list exchanges and coins, and the lists they build
// from a snapshot or from the pane's settings.
//
//   exchange chips of a table     by exchange priority (ties keep the order first met)
//   exchanges of one signal       known ones by (group, priority), then unlisted names by name
//   coins with their own filters  by coin name, byte by byte
//
// Every order is stable and ascending. Entries borrow their names and scopes from the
// snapshot or the settings for one view build.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/market/exchange.h"
#include "core/screener/records/scope.h"
#include "core/screener/records/signals.h"

namespace vantrell::core::screener::records {

// 0 for the centralised exchanges, 1 for the on-chain ones, 2 for Xpbee, 3 for Alor.
std::uint8_t exchange_group(market::ExchangeName name);
// The rank of an exchange within its group (0 to 16).
std::uint8_t exchange_priority(market::ExchangeName name);

// An exchange name as a signal gives it ("binance", "Gate_futures"): lower-cased, a trailing
// "_futures" or "_spot" dropped, "bingx", "edgex", "gate"/"gateio" mapped, any other name
// taken when its first letter upper-cased gives a variant name exactly.
std::optional<market::ExchangeName> parse_market_key(std::string_view name);

// One exchange of a signal: listed in the signal's spot list, in its futures list, or both.
struct SignalExchangeEntry {
  bool spot = false;
  market::ExchangeName exchange = market::ExchangeName::Alor;
  bool futures = false;
  friend bool operator==(const SignalExchangeEntry&, const SignalExchangeEntry&) = default;
};

// A name of a signal that names no known exchange.
struct UnlistedExchangeEntry {
  std::string_view name;
  bool spot = false;
  bool futures = false;
  friend bool operator==(const UnlistedExchangeEntry&, const UnlistedExchangeEntry&) = default;
};

// A coin with filters of its own, and those filters.
struct IndividualFilterEntry {
  std::string_view coin;
  const Scope* scope = nullptr;
};

void sort_exchanges_by_priority(std::span<market::ExchangeName> exchanges);
void sort_signal_exchanges(std::span<SignalExchangeEntry> entries);
void sort_unlisted_exchanges(std::span<UnlistedExchangeEntry> entries);
void sort_individual_filter_coins(std::span<IndividualFilterEntry> entries);

// The signal list a table shows; a signal of another kind in it is skipped.
enum class SignalList { Activity, Density, Prints };

// The exchange chips of a table: every name of the list's signals that maps to an exchange
// (activity: each signal's spot names, then its futures names), each exchange once where it
// was first met, ordered by priority.
std::vector<market::ExchangeName> table_exchanges(SignalList list, std::span<const Signal> signals);

// The exchanges of one signal: one entry per distinct name of its spot and futures lists.
struct SignalExchanges {
  std::vector<SignalExchangeEntry> known;       // by group, then priority
  std::vector<UnlistedExchangeEntry> unlisted;  // by name
};
SignalExchanges signal_exchanges(const Signal& signal);

// An unlisted name as the view shows it after the chips: "name·SF", "name·S" or "name·F".
std::string unlisted_label(const UnlistedExchangeEntry& entry);

// The coins of `individual`, by name.
std::vector<IndividualFilterEntry> individual_filter_coins(const DensityFilters& filters);
// The exchanges that have filters of their own in a scope, by priority.
std::vector<market::ExchangeName> per_exchange_chips(const Scope& scope);

}  // namespace vantrell::core::screener::records

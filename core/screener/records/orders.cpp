#include "core/screener/records/orders.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>

namespace vantrell::core::screener::records {

namespace {

using market::ExchangeName;

struct Rank {
  std::uint8_t group;
  std::uint8_t priority;
};

// In the declared order of ExchangeName.
constexpr std::array<Rank, 25> kRanks{{
    {3, 0},   // Alor
    {1, 1},   // Aster
    {0, 0},   // Binance
    {0, 6},   // BingX
    {0, 3},   // Bitget
    {0, 8},   // Bitmart
    {0, 16},  // Bitrue
    {0, 10},  // Bitunix
    {0, 14},  // Blofin
    {0, 1},   // Bybit
    {0, 12},  // Coinex
    {1, 3},   // EdgeX
    {0, 5},   // Gate
    {0, 15},  // Hotcoin
    {1, 0},   // Hyperliquid
    {0, 7},   // Kucoin
    {1, 2},   // Lighter
    {0, 4},   // Mexc
    {0, 2},   // Okx
    {0, 9},   // Phemex
    {1, 5},   // Polymarket
    {1, 4},   // Reya
    {0, 13},  // Toobit
    {2, 0},   // Xpbee
    {0, 11},  // Xt
}};

Rank rank(ExchangeName name) {
  auto i = static_cast<std::size_t>(name);
  return i < kRanks.size() ? kRanks[i] : Rank{0xff, 0xff};
}

// Byte-wise: the first differing byte as an unsigned value decides, a prefix comes first.
bool name_less(std::string_view a, std::string_view b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
  });
}

void add_once(std::vector<ExchangeName>& out, std::string_view name) {
  auto e = parse_market_key(name);
  if (e && std::find(out.begin(), out.end(), *e) == out.end()) out.push_back(*e);
}

}  // namespace

std::uint8_t exchange_group(ExchangeName name) {
  return rank(name).group;
}

std::uint8_t exchange_priority(ExchangeName name) {
  return rank(name).priority;
}

std::optional<ExchangeName> parse_market_key(std::string_view name) {
  std::string key(name);
  for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (std::string_view suffix : {std::string_view("_futures"), std::string_view("_spot")}) {
    if (key.ends_with(suffix)) {
      key.resize(key.size() - suffix.size());
      break;
    }
  }
  if (key == "bingx") return ExchangeName::BingX;
  if (key == "edgex") return ExchangeName::EdgeX;
  if (key == "gate" || key == "gateio") return ExchangeName::Gate;
  if (key.empty()) return std::nullopt;
  key[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(key[0])));
  return market::exchange_name_from_str(key);
}

void sort_exchanges_by_priority(std::span<ExchangeName> exchanges) {
  std::stable_sort(exchanges.begin(), exchanges.end(), [](ExchangeName a, ExchangeName b) {
    return exchange_priority(a) < exchange_priority(b);
  });
}

void sort_signal_exchanges(std::span<SignalExchangeEntry> entries) {
  std::stable_sort(entries.begin(), entries.end(),
                   [](const SignalExchangeEntry& a, const SignalExchangeEntry& b) {
                     Rank ra = rank(a.exchange), rb = rank(b.exchange);
                     return ra.group != rb.group ? ra.group < rb.group : ra.priority < rb.priority;
                   });
}

void sort_unlisted_exchanges(std::span<UnlistedExchangeEntry> entries) {
  std::stable_sort(entries.begin(), entries.end(),
                   [](const UnlistedExchangeEntry& a, const UnlistedExchangeEntry& b) {
                     return name_less(a.name, b.name);
                   });
}

void sort_individual_filter_coins(std::span<IndividualFilterEntry> entries) {
  std::stable_sort(entries.begin(), entries.end(),
                   [](const IndividualFilterEntry& a, const IndividualFilterEntry& b) {
                     return name_less(a.coin, b.coin);
                   });
}

std::vector<ExchangeName> table_exchanges(SignalList list, std::span<const Signal> signals) {
  std::vector<ExchangeName> out;
  for (const Signal& s : signals) {
    switch (list) {
      case SignalList::Activity:
        if (!std::holds_alternative<signal_kind::Activity>(s.kind)) break;
        for (const std::string& n : s.exchanges_spot) add_once(out, n);
        for (const std::string& n : s.exchanges_futures) add_once(out, n);
        break;
      case SignalList::Density:
        if (const auto* d = std::get_if<signal_kind::Density>(&s.kind)) add_once(out, d->exchange);
        break;
      case SignalList::Prints:
        if (const auto* p = std::get_if<signal_kind::IdenticalPrints>(&s.kind)) {
          add_once(out, p->exchange);
        }
        break;
    }
  }
  sort_exchanges_by_priority(out);
  return out;
}

SignalExchanges signal_exchanges(const Signal& signal) {
  struct Flags {
    bool spot = false;
    bool futures = false;
  };
  std::map<std::string_view, Flags> names;  // ordered by name, byte by byte
  for (const std::string& n : signal.exchanges_spot) names[n].spot = true;
  for (const std::string& n : signal.exchanges_futures) names[n].futures = true;
  SignalExchanges out;
  for (const auto& [name, flags] : names) {
    if (auto e = parse_market_key(name)) {
      out.known.push_back({flags.spot, *e, flags.futures});
    } else {
      out.unlisted.push_back({name, flags.spot, flags.futures});
    }
  }
  sort_signal_exchanges(out.known);
  sort_unlisted_exchanges(out.unlisted);
  return out;
}

std::string unlisted_label(const UnlistedExchangeEntry& entry) {
  std::string out(entry.name);
  if (entry.spot || entry.futures) {
    out += "·";
    if (entry.spot) out += 'S';
    if (entry.futures) out += 'F';
  }
  return out;
}

std::vector<IndividualFilterEntry> individual_filter_coins(const DensityFilters& filters) {
  std::vector<IndividualFilterEntry> out;
  out.reserve(filters.individual.size());
  for (const auto& [coin, scope] : filters.individual) out.push_back({coin, &scope});
  sort_individual_filter_coins(out);
  return out;
}

std::vector<ExchangeName> per_exchange_chips(const Scope& scope) {
  std::vector<ExchangeName> out;
  out.reserve(scope.per_exchange.size());
  for (const auto& [exchange, filters] : scope.per_exchange) out.push_back(exchange);
  sort_exchanges_by_priority(out);
  return out;
}

}  // namespace vantrell::core::screener::records

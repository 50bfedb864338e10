#include "core/account/traded_symbols.h"

#include <map>
#include <mutex>
#include <set>
#include <tuple>

namespace vantrell::core::account {

namespace {

struct Registry {
  std::mutex mutex;
  std::map<std::pair<market::Exchange, std::string>, std::set<std::string>, std::less<>> symbols;
};

Registry& registry() {
  static Registry r;
  return r;
}

}  // namespace

void remember_traded_symbols(std::span<const TradedSymbol> symbols) {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  for (const TradedSymbol& s : symbols) {
    if (s.symbol.empty()) continue;
    r.symbols[{s.exchange, s.api_key}].insert(s.symbol);
  }
}

std::vector<std::string> traded_symbols(market::Exchange exchange, std::string_view api_key) {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  auto it = r.symbols.find(std::pair{exchange, std::string(api_key)});
  if (it == r.symbols.end()) return {};
  return {it->second.begin(), it->second.end()};
}

void forget_traded_symbols() {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  r.symbols.clear();
}

}  // namespace vantrell::core::account

#include "core/exchanges/binance_api/symbols.h"

#include <algorithm>

#include "base/log/log.h"

namespace vantrell::core::exchanges::binance_api {

namespace {

constexpr std::string_view kFuturesTarget = "vantrell_core::exchanges::binance_api::futures";

std::string upper_ascii(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

struct Steps {
  std::optional<Decimal> tick;
  std::optional<Decimal> step;
  std::optional<Decimal> min_notional;
};

std::expected<Steps, std::string> read_filters(const std::vector<ExchangeFilter>& filters) {
  Steps s;
  for (const auto& f : filters) {
    if (f.filterType == "PRICE_FILTER") {
      if (!f.tickSize) return std::unexpected(std::string("missing field `tickSize`"));
      s.tick = normalize_step(*f.tickSize);
    } else if (f.filterType == "LOT_SIZE") {
      if (!f.stepSize) return std::unexpected(std::string("missing field `stepSize`"));
      s.step = normalize_step(*f.stepSize);
    } else if (f.filterType == "NOTIONAL") {
      s.min_notional = f.minNotional;
    } else if (f.filterType == "MIN_NOTIONAL") {
      s.min_notional = f.notional ? f.notional : f.minNotional;
    }
  }
  if (!s.tick) return std::unexpected(std::string("No price filter found"));
  if (!s.step) return std::unexpected(std::string("No size filter found"));
  return s;
}

market::Symbol make_symbol(const ExchangeSymbol& entry, const Steps& s, market::SymbolPair pair) {
  market::Symbol out;
  out.symbol = entry.symbol;
  out.pair = std::move(pair);
  out.price_precision = *s.tick;
  out.size_precision = *s.step;
  out.contract_size = Decimal(1);
  out.min_notional = s.min_notional;
  out.trading = entry.status == "TRADING";
  return out;
}

}  // namespace

Decimal normalize_step(const Decimal& value) {
  if (value.is_zero()) return Decimal();
  return value.normalize();
}

std::expected<market::Symbol, std::string> spot_symbol_from_binance(const ExchangeSymbol& entry) {
  auto steps = read_filters(entry.filters);
  if (!steps) return std::unexpected(std::move(steps.error()));
  return make_symbol(entry, *steps,
                     market::SymbolPair{upper_ascii(entry.baseAsset), upper_ascii(entry.quoteAsset)});
}

std::expected<std::vector<market::Symbol>, std::string> spot_symbols_from_info(
    const ExchangeInfo& info) {
  std::vector<market::Symbol> out;
  out.reserve(info.symbols.size());
  for (const auto& entry : info.symbols) {
    auto symbol = spot_symbol_from_binance(entry);
    if (!symbol) return std::unexpected(std::move(symbol.error()));
    out.push_back(std::move(*symbol));
  }
  return out;
}

std::expected<std::vector<market::Symbol>, std::string> futures_symbols_from_info(
    const ExchangeInfo& info) {
  std::vector<market::Symbol> out;
  for (const auto& entry : info.symbols) {
    auto steps = read_filters(entry.filters);
    if (!steps) return std::unexpected(std::move(steps.error()));
    market::SymbolPair pair{upper_ascii(entry.baseAsset), upper_ascii(entry.quoteAsset)};
    if (auto underscore = entry.symbol.find('_'); underscore != std::string::npos) {
      pair.quote += "_";
      pair.quote += entry.symbol.substr(underscore + 1);
    }
    if (pair.base + pair.quote != entry.symbol) {
      VLOG_WARN(kFuturesTarget, "Binance futures: symbol != base+quote, пропускаем",
                kv("symbol", entry.symbol));
      continue;
    }
    out.push_back(make_symbol(entry, *steps, std::move(pair)));
  }
  return out;
}

void sort_symbols(std::vector<market::Symbol>& symbols) {
  std::stable_sort(symbols.begin(), symbols.end(),
                   [](const market::Symbol& a, const market::Symbol& b) {
                     if (a.pair.base != b.pair.base) return a.pair.base < b.pair.base;
                     return a.pair.quote < b.pair.quote;
                   });
}

std::string binance_symbol(const market::SymbolPair& pair) { return pair.base + pair.quote; }

}  // namespace vantrell::core::exchanges::binance_api

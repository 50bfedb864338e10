#include "src/gui/labels/exchange_order.h"

namespace vantrell::gui::labels {

using core::market::ExchangeName;

std::uint8_t exchange_rank(ExchangeName name) noexcept {
  switch (name) {
    case ExchangeName::Binance: return 0;
    case ExchangeName::Bybit: return 1;
    case ExchangeName::Okx: return 2;
    case ExchangeName::Mexc: return 3;
    case ExchangeName::Gate: return 4;
    case ExchangeName::Bitget: return 5;
    case ExchangeName::BingX: return 6;
    case ExchangeName::Kucoin: return 7;
    case ExchangeName::Bitmart: return 8;
    case ExchangeName::Phemex: return 9;
    case ExchangeName::Bitunix: return 10;
    case ExchangeName::Xt: return 11;
    case ExchangeName::Coinex: return 12;
    case ExchangeName::Hyperliquid: return 13;
    case ExchangeName::Aster: return 14;
    case ExchangeName::Lighter: return 15;
    case ExchangeName::EdgeX: return 16;
    case ExchangeName::Xpbee: return 17;
    case ExchangeName::Blofin: return 18;
    case ExchangeName::Toobit: return 19;
    case ExchangeName::Hotcoin: return 20;
    case ExchangeName::Bitrue: return 21;
    case ExchangeName::Reya: return 22;
    case ExchangeName::Polymarket: return 23;
    case ExchangeName::Alor: return 51;
  }
  return 51;
}

std::pair<core::market::MarketType, std::uint8_t> exchange_display_key(
    const core::market::Exchange& exchange) noexcept {
  return {exchange.market_type, exchange_rank(exchange.name)};
}

std::size_t reference_position(const std::vector<ReferenceKey>& reference, ExchangeName name,
                               std::string_view symbol) noexcept {
  for (std::size_t i = reference.size(); i-- > 0;) {
    if (reference[i].first == name && reference[i].second == symbol) return i;
  }
  return reference.size();
}

ConnectionCategory connection_category(ExchangeName name) noexcept {
  switch (name) {
    case ExchangeName::Aster:
    case ExchangeName::EdgeX:
    case ExchangeName::Hyperliquid:
    case ExchangeName::Lighter:
    case ExchangeName::Polymarket:
    case ExchangeName::Reya:
      return ConnectionCategory::Dex;
    case ExchangeName::Xpbee:
      return ConnectionCategory::Forex;
    case ExchangeName::Alor:
      return ConnectionCategory::Moex;
    default:
      return ConnectionCategory::Cex;
  }
}

std::string_view connection_category_label(ConnectionCategory category) noexcept {
  switch (category) {
    case ConnectionCategory::Cex: return "CEX";
    case ConnectionCategory::Dex: return "DEX";
    case ConnectionCategory::Forex: return "Forex";
    case ConnectionCategory::Moex: return "MOEX";
  }
  return "CEX";
}

std::vector<std::pair<ConnectionCategory, std::vector<ConnectionEntry>>> group_connections(
    std::vector<ConnectionEntry> entries) {
  std::vector<std::pair<ConnectionCategory, std::vector<ConnectionEntry>>> groups;
  for (std::uint8_t c = 0; c <= static_cast<std::uint8_t>(ConnectionCategory::Moex); ++c) {
    const auto category = static_cast<ConnectionCategory>(c);
    std::vector<ConnectionEntry> group;
    for (const ConnectionEntry& e : entries) {
      if (connection_category(e.exchange.name) == category) group.push_back(e);
    }
    if (group.empty()) continue;
    std::stable_sort(group.begin(), group.end(), [](const auto& a, const auto& b) {
      return std::pair(a.exchange.market_type, a.exchange.name) <
             std::pair(b.exchange.market_type, b.exchange.name);
    });
    groups.emplace_back(category, std::move(group));
  }
  return groups;
}

}  // namespace vantrell::gui::labels

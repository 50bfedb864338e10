#include "src/gui/panes/helpers.h"

#include <fmt/format.h>

namespace vantrell::gui::panes {

using storage::theme::StyleKey;

std::vector<ExchangeName> linked_exchanges(const PaneList& all_panes, const PaneRecord& pane,
                                           const std::vector<ConnectionRef>& connections) {
  std::vector<ExchangeName> found;
  if (!pane.link) return found;
  for (const PaneRecord* p : all_panes) {
    if (!p || p->link != pane.link) continue;
    if (auto exchange = linked_exchange(*p);
        exchange && std::find(found.begin(), found.end(), *exchange) == found.end()) {
      found.push_back(*exchange);
    }
  }
  const auto position = [&](ExchangeName e) {
    for (std::size_t i = 0; i < connections.size(); ++i) {
      if (connections[i].exchange == e) return i;
    }
    return connections.size();
  };
  std::stable_sort(found.begin(), found.end(),
                   [&](ExchangeName a, ExchangeName b) { return position(a) < position(b); });
  return found;
}

MarketBadge market_badge(std::string_view label, const storage::theme::ThemeStyles& theme) {
  MarketBadge b;
  if (!label.empty()) {
    // The first character, whole when it takes several bytes.
    std::size_t n = 1;
    const auto lead = static_cast<unsigned char>(label[0]);
    if (lead >= 0xF0)
      n = 4;
    else if (lead >= 0xE0)
      n = 3;
    else if (lead >= 0xC0)
      n = 2;
    b.letter = std::string(label.substr(0, std::min(n, label.size())));
  }
  b.color = theme.palette.text_muted;
  if (b.letter == "F") {
    b.color = theme[StyleKey::MarketsFutures];
    b.tooltip = "Futures";
  } else if (b.letter == "S") {
    b.color = theme[StyleKey::MarketsSpot];
    b.tooltip = "Spot";
  } else if (b.letter == "U") {
    b.color = theme.palette.success;
    b.tooltip = "Unified";
  } else if (b.letter == "X") {
    b.color = theme[StyleKey::MarketsForex];
    b.tooltip = "Forex";
  } else if (b.letter == "M") {
    b.color = theme[StyleKey::MarketsMoex];
    b.tooltip = "MOEX";
  }
  if (!badge_tooltips_enabled()) b.tooltip = std::nullopt;
  return b;
}

namespace {
thread_local bool g_badge_tooltips_off = false;
}  // namespace

BadgeTooltipsOff::BadgeTooltipsOff() : previous_(g_badge_tooltips_off) {
  g_badge_tooltips_off = true;
}
BadgeTooltipsOff::~BadgeTooltipsOff() {
  g_badge_tooltips_off = previous_;
}
bool badge_tooltips_enabled() {
  return !g_badge_tooltips_off;
}

std::string duration_text(std::uint64_t s) {
  if (s < 60) return fmt::format("{}s", s);
  if (s < 3600) return fmt::format("{}m{:02}s", s / 60, s % 60);
  if (s < 86400) return fmt::format("{}h{:02}m", s / 3600, (s % 3600) / 60);
  return fmt::format("{}d{:02}h", s / 86400, (s % 86400) / 3600);
}

std::string_view screener_symbol_text(std::string_view symbol, bool hide_usdt) {
  if (hide_usdt && symbol.size() > 4 && symbol.ends_with("USDT")) {
    return symbol.substr(0, symbol.size() - 4);
  }
  return symbol;
}

}  // namespace vantrell::gui::panes

#include "src/gui/panes/kinds/screener_rows.h"

#include <fmt/format.h>
#include <boost/describe/enum_to_string.hpp>
#include <boost/describe/enumerators.hpp>
#include <boost/mp11/algorithm.hpp>

#include <algorithm>
#include <cctype>
#include <iterator>
#include <map>
#include <utility>
#include <variant>

namespace vantrell::gui::panes {

namespace {

namespace kinds = core::screener::records::signal_kind;
using core::market::ExchangeName;
using core::screener::records::Market;

std::string lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

bool ends_with(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

std::string market_letter(Market market) {
  return market == Market::Spot ? "S" : "F";
}

std::string plain_decimal(const Decimal& v) {
  return v.to_string();
}

struct CellText {
  std::string text;
  RowTone tone = RowTone::Primary;
  std::optional<std::string> badge;
  std::vector<SignalExchange> exchanges;
};

// The exchange cell as one text (the entries, two blanks apart).
std::string exchanges_cell_text(const Signal& s) {
  std::string out;
  for (const auto& e : signal_exchanges(s)) {
    if (!out.empty()) out += "  ";
    out += signal_exchange_text(e);
  }
  return out;
}

CellText brash_cell(std::uint8_t key, const Signal& s, const std::string& time,
                    const std::string& symbol) {
  const auto* activity = std::get_if<kinds::Activity>(&s.kind);
  switch (key) {
    case 0:
      return {time, RowTone::Muted};
    case 1:
      return {s.source, RowTone::Muted};
    case 2:
      return {symbol, RowTone::Primary};
    case 3:
      return {exchanges_cell_text(s), RowTone::Secondary, std::nullopt, signal_exchanges(s)};
    case 4: {
      if (!activity) return {"?", RowTone::Muted};
      std::vector<ActivityTag> tags;
      for (auto tag : activity->tags) tags.push_back(static_cast<ActivityTag>(tag));
      return {activity_tags_text(tags), RowTone::Muted};
    }
    case 5:
      return {activity ? spread_text(activity->spread_pct) : "", RowTone::Primary};
    case 6:
      return {activity ? usd_compact_text(activity->volume_per_min_usd) : "", RowTone::Primary};
    case 7:
      return {activity ? usd_compact_text(activity->theoretical_pnl_per_min_usd) : "",
              RowTone::Primary};
  }
  return {};
}

CellText prints_cell(std::uint8_t key, const Signal& s, const std::string& time,
                     const std::string& symbol) {
  const auto* prints = std::get_if<kinds::IdenticalPrints>(&s.kind);
  switch (key) {
    case 0:
      return {time, RowTone::Muted};
    case 1:
      return {symbol, RowTone::Primary};
    case 2:
      return {exchanges_cell_text(s), RowTone::Secondary, std::nullopt, signal_exchanges(s)};
    case 3: {
      if (!prints) return {"", RowTone::Muted};
      const RowTone tone = prints->side == "buy"    ? RowTone::Long
                           : prints->side == "sell" ? RowTone::Short
                                                    : RowTone::Muted;
      return {prints->side, tone};
    }
    case 4:
      return {prints ? usd_compact_text(prints->volume_usd) : "", RowTone::Primary};
    case 5:
      return {prints ? prints_count_text(prints->batches, prints->prints_per_batch) : "",
              RowTone::Muted};
  }
  return {};
}

CellText density_cell(std::uint8_t key, const kinds::Density& d, const std::string& time,
                      const std::string& symbol) {
  const bool dead = d.status == core::records::DensityStatus::Dead;
  const RowTone main = dead ? RowTone::Muted : RowTone::Primary;
  switch (key) {
    case 0:
      return {time, RowTone::Muted};
    case 1: {
      // The exchange's name when the text names one (its icon's place), else the text.
      std::string name = d.exchange;
      if (auto known = exchange_from_text(d.exchange)) {
        name = boost::describe::enum_to_string(*known, "");
      }
      return {std::move(name), RowTone::Muted, market_letter(d.market)};
    }
    case 2:
      return {symbol, main};
    case 3: {
      const bool bid = d.side == core::records::Side::Bid;
      return {std::string(book_side_name(d.side)),
              dead ? RowTone::Muted : (bid ? RowTone::Long : RowTone::Short)};
    }
    case 4:
      return {plain_decimal(d.price), main};
    case 5:
      return {usd_compact_text(d.initial_notional_usd), main};
    case 6:
      return {usd_compact_text(d.current_notional_usd), main};
    case 7:
      return {d.avg_notional_usd ? usd_compact_text(*d.avg_notional_usd) : "—", RowTone::Muted};
    case 8:
      return {eaten_text(d.eaten_pct), main};
    case 9:
      return {distance_text(d.distance_pct), main};
    case 10:
      return {duration_text(d.lifetime_secs), main};
    case 11: {
      const auto status = static_cast<DensityStatus>(d.status);
      const RowTone tone = status == DensityStatus::Alive     ? RowTone::Success
                           : status == DensityStatus::Reduced ? RowTone::Primary
                                                              : RowTone::Muted;
      return {std::string(density_status_name(status)), tone};
    }
    case 12:
      return {std::to_string(d.touch_count), main};
    case 13:
      return {std::string(density_event_name(static_cast<DensityEvent>(d.event_kind))),
              RowTone::Muted};
    case 14:
      return {d.trade_qty ? plain_decimal(*d.trade_qty) : "", main};
    case 15:
      return {d.previous_lifetime_secs ? duration_text(*d.previous_lifetime_secs) : "", main};
  }
  return {};
}

}  // namespace

std::optional<ExchangeName> exchange_from_text(std::string_view text) {
  std::string name = lower(text);
  for (std::string_view end : {std::string_view("_futures"), std::string_view("_spot")}) {
    if (ends_with(name, end)) {
      name.resize(name.size() - end.size());
      break;
    }
  }
  std::optional<ExchangeName> found;
  boost::mp11::mp_for_each<boost::describe::describe_enumerators<ExchangeName>>([&](auto D) {
    if (!found && lower(D.name) == name) found = D.value;
  });
  return found;
}

namespace {

// The display order of the exchanges the reader knows: group, then rank.
std::pair<int, int> exchange_rank(ExchangeName name) {
  static constexpr ExchangeName kCentralised[] = {
      ExchangeName::Binance, ExchangeName::Bybit,  ExchangeName::Okx,     ExchangeName::Bitget,
      ExchangeName::Mexc,    ExchangeName::Gate,   ExchangeName::BingX,   ExchangeName::Kucoin,
      ExchangeName::Bitmart, ExchangeName::Phemex, ExchangeName::Bitunix, ExchangeName::Xt,
      ExchangeName::Coinex,  ExchangeName::Toobit, ExchangeName::Blofin,  ExchangeName::Hotcoin,
      ExchangeName::Bitrue};
  static constexpr ExchangeName kDecentralised[] = {
      ExchangeName::Hyperliquid, ExchangeName::Aster, ExchangeName::Lighter,
      ExchangeName::EdgeX,       ExchangeName::Reya,  ExchangeName::Polymarket};
  for (int i = 0; i < static_cast<int>(std::size(kCentralised)); ++i) {
    if (kCentralised[i] == name) return {0, i};
  }
  for (int i = 0; i < static_cast<int>(std::size(kDecentralised)); ++i) {
    if (kDecentralised[i] == name) return {1, i};
  }
  return {name == ExchangeName::Xpbee ? 2 : 3, 0};
}

}  // namespace

std::vector<SignalExchange> signal_exchanges(const Signal& signal) {
  std::vector<SignalExchange> known;
  std::vector<SignalExchange> other;
  auto add = [&](const std::string& text, bool spot) {
    const auto name = exchange_from_text(text);
    auto& list = name ? known : other;
    auto it = std::find_if(list.begin(), list.end(), [&](const SignalExchange& e) {
      return name ? e.known == name : e.text == text;
    });
    if (it == list.end()) {
      list.push_back(SignalExchange{text, name, false, false});
      it = std::prev(list.end());
    }
    (spot ? it->spot : it->futures) = true;
  };
  for (const auto& text : signal.exchanges_spot) add(text, true);
  for (const auto& text : signal.exchanges_futures) add(text, false);
  std::stable_sort(known.begin(), known.end(),
                   [](const SignalExchange& a, const SignalExchange& b) {
                     return exchange_rank(*a.known) < exchange_rank(*b.known);
                   });
  std::stable_sort(
      other.begin(), other.end(),
      [](const SignalExchange& a, const SignalExchange& b) { return a.text < b.text; });
  known.insert(known.end(), other.begin(), other.end());
  return known;
}

std::string_view exchange_display_name(ExchangeName name) {
  return boost::describe::enum_to_string(name, "");
}

std::string signal_exchange_text(const SignalExchange& e) {
  std::string out = e.known ? std::string(exchange_display_name(*e.known)) : e.text;
  out += e.spot && e.futures ? "·SF" : e.spot ? "·S" : "·F";
  return out;
}

std::optional<ScreenerRowView> screener_row(const core::storage::layout::screener::ScreenerPane& pane,
                                            ScreenerMode mode,
                                            const std::vector<std::uint8_t>& visible,
                                            const Signal& signal, std::int32_t utc_offset_seconds,
                                            const std::optional<std::string>& selected_id) {
  using namespace screener_message;
  const auto* density = std::get_if<kinds::Density>(&signal.kind);
  if (mode == ScreenerMode::Density && density == nullptr) return std::nullopt;

  ScreenerRowView row;
  row.id = signal.id;
  row.symbol = signal.symbol;
  row.selected = selected_id && *selected_id == signal.id;
  row.hover_alpha = mode == ScreenerMode::Density ? 1.0f : 0.4f;
  const std::string time = signal_time_text(signal.ts, utc_offset_seconds);
  const std::string key = normalized_symbol_key(signal.symbol);
  bool hide_usdt = false;
  switch (mode) {
    case ScreenerMode::Rude:
      hide_usdt = pane.brash_hide_usdt;
      break;
    case ScreenerMode::Density:
      hide_usdt = pane.density_hide_usdt;
      break;
    case ScreenerMode::Prints:
      hide_usdt = pane.prints_hide_usdt;
      break;
  }
  const std::string symbol(screener_symbol_text(signal.symbol, hide_usdt));

  for (std::uint8_t column : visible) {
    const ScreenerColumn* c = screener_column(mode, column);
    if (c == nullptr) continue;
    CellText cell;
    switch (mode) {
      case ScreenerMode::Rude:
        cell = brash_cell(column, signal, time, symbol);
        break;
      case ScreenerMode::Prints:
        cell = prints_cell(column, signal, time, symbol);
        break;
      case ScreenerMode::Density:
        cell = density_cell(column, *density, time, symbol);
        break;
    }
    row.cells.push_back(ScreenerRowCell{column, screener_column_width(pane, mode, column), c->align,
                                        std::move(cell.text), cell.tone, std::move(cell.badge),
                                        std::move(cell.exchanges)});
  }

  switch (mode) {
    case ScreenerMode::Rude: {
      row.select =
          SelectSignal{signal.id, signal.symbol, signal.exchanges_spot, signal.exchanges_futures};
      row.favorite = pane.brash_favorites.contains(key);
      row.blacklisted = std::find(pane.brash_blacklist.begin(), pane.brash_blacklist.end(), key) !=
                        pane.brash_blacklist.end();
      row.star = ToggleFavorite{signal.symbol};
      row.ban = ToggleBlacklist{signal.symbol};
      break;
    }
    case ScreenerMode::Prints: {
      row.select =
          SelectSignal{signal.id, signal.symbol, signal.exchanges_spot, signal.exchanges_futures};
      const auto* prints = std::get_if<kinds::IdenticalPrints>(&signal.kind);
      const std::string exchange = prints ? prints->exchange : std::string();
      const Market market = prints ? prints->market : Market::Spot;
      if (prints) {
        if (auto name = exchange_from_text(prints->exchange)) {
          const core::storage::layout::screener::PrintsInstrumentKey k{key, *name, market};
          row.favorite = pane.prints_favorites.contains(k);
          row.blacklisted = std::find(pane.prints_blacklist.begin(), pane.prints_blacklist.end(),
                                      k) != pane.prints_blacklist.end();
        }
      }
      row.star = TogglePrintsFavorite{signal.symbol, exchange, market};
      row.ban = TogglePrintsBlacklist{signal.symbol, exchange, market};
      break;
    }
    case ScreenerMode::Density: {
      SelectSignal select{signal.id, signal.symbol, {}, {}};
      (density->market == Market::Spot ? select.spot : select.futures).push_back(density->exchange);
      row.select = std::move(select);
      row.right_press = DensityRightPress{signal.symbol, density->market};
      if (auto name = exchange_from_text(density->exchange)) {
        const auto& filters = pane.density.filters;
        row.favorite = filters.favorite_instruments.contains(
            core::screener::records::FavoriteKey{key, *name, density->market, density->price});
        const core::screener::records::BlacklistKey ban{key, *name, density->market};
        row.blacklisted = std::find(filters.blacklist.begin(), filters.blacklist.end(), ban) !=
                          filters.blacklist.end();
      }
      row.star =
          ToggleDensityFavorite{signal.symbol, density->exchange, density->price, density->market};
      row.ban = ToggleDensityBlacklist{signal.symbol, density->exchange, density->market};
      break;
    }
  }
  return row;
}

}  // namespace vantrell::gui::panes

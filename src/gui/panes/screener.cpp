#include "src/gui/panes/screener.h"

#include <fmt/format.h>

#include <array>

#include "base/time/format.h"
#include "core/order_book/view.h"

namespace vantrell::gui::panes {

namespace {

using A = Align;
constexpr std::optional<std::uint8_t> kNone = std::nullopt;

constexpr std::array<ScreenerColumn, 8> kRude = {{
    {0, "Time", "Время", 70, A::Left, 0},
    {1, "Src", "Ист.", 56, A::Left, kNone},
    {2, "Symbol", "Тикер", 130, A::Left, 1},
    {3, "Exchange", "Биржа", 360, A::Left, 5},
    {4, "Tags", "Теги", 130, A::Left, kNone},
    {5, "Spread", "Спред", 70, A::Right, 4},
    {6, "Vol/min$", "Объём/мин$", 90, A::Right, 2},
    {7, "Pnl/min$", "Pnl/мин$", 90, A::Right, 3},
}};

constexpr std::array<ScreenerColumn, 16> kDensity = {{
    {0, "Time", "Время", 70, A::Left, 0},
    {1, "Exch", "Бир.", 80, A::Left, kNone},
    {2, "Symbol", "Тикер", 130, A::Left, 1},
    {3, "Side", "Сторона", 46, A::Left, kNone},
    {4, "Price", "Цена", 90, A::Right, kNone},
    {5, "Init $", "Нач. $", 90, A::Right, 2},
    {6, "Curr $", "Тек. $", 90, A::Right, 3},
    {7, "Avg $", "Средн. $", 90, A::Right, kNone},
    {8, "Eaten %", "Съедено %", 70, A::Right, 4},
    {9, "Dist %", "Дист. %", 70, A::Right, 5},
    {10, "Lifetime", "Жизнь", 70, A::Right, 6},
    {11, "Status", "Статус", 70, A::Left, kNone},
    {12, "Touch", "Касания", 56, A::Right, 7},
    {13, "Event", "Событие", 80, A::Left, kNone},
    {14, "Trade qty", "Кол-во сделки", 70, A::Right, kNone},
    {15, "Prev life", "Пред. жизнь", 70, A::Right, kNone},
}};

constexpr std::array<ScreenerColumn, 6> kPrints = {{
    {0, "Time", "Время", 70, A::Left, 0},
    {1, "Symbol", "Тикер", 110, A::Left, 1},
    {2, "Exchange", "Биржа", 130, A::Left, kNone},
    {3, "Side", "Сторона", 55, A::Left, kNone},
    {4, "Vol$", "Объём$", 90, A::Right, 2},
    {5, "Prints", "Принты", 80, A::Right, 3},
}};

std::string fixed(const Decimal& v, std::uint32_t places) {
  return v.round_dp(places, RoundingMode::HalfEven).rescale(places).to_string();
}

}  // namespace

std::span<const ScreenerColumn> screener_columns(ScreenerMode mode) {
  switch (mode) {
    case ScreenerMode::Rude:
      return kRude;
    case ScreenerMode::Density:
      return kDensity;
    case ScreenerMode::Prints:
      return kPrints;
  }
  return {};
}

const ScreenerColumn* screener_column(ScreenerMode mode, std::uint8_t key) {
  const auto columns = screener_columns(mode);
  return key < columns.size() ? &columns[key] : nullptr;
}

float column_width(const ScreenerColumn& column, const std::map<std::uint8_t, float>& widths) {
  const auto it = widths.find(column.key);
  return it != widths.end() ? it->second : column.width;
}

std::string screener_header_title(const ScreenerColumn& column, Language language,
                                  std::uint8_t sort_key, SortOrder order) {
  std::string title(language == Language::English ? column.en : column.ru);
  if (column.sort_key && *column.sort_key == sort_key) {
    title += order == SortOrder::Descending ? " ↓" : " ↑";
  }
  return title;
}

std::string normalized_symbol_key(std::string_view symbol) {
  std::string key;
  key.reserve(symbol.size());
  for (char c : symbol) {
    if (c >= 'a' && c <= 'z') {
      key.push_back(static_cast<char>(c - 'a' + 'A'));
    } else if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
      key.push_back(c);
    }
  }
  return key;
}

std::string signal_time_text(DateTime ts, std::int32_t offset_seconds) {
  const auto moved = ts.checked_add(TimeDelta::seconds(offset_seconds));
  return format_date_time(moved.value_or(ts), "%H:%M:%S");
}

std::string activity_tags_text(std::span<const ActivityTag> tags) {
  static constexpr std::string_view kNames[] = {"yorsh", "non-yorsh", "unique", "flat",
                                                "has-futures"};
  std::string text;
  for (ActivityTag tag : tags) {
    if (!text.empty()) text += ',';
    text += kNames[static_cast<std::size_t>(tag)];
  }
  return text;
}

std::string_view density_status_name(DensityStatus status) {
  static constexpr std::string_view kNames[] = {"alive", "reduced", "dead"};
  return kNames[static_cast<std::size_t>(status)];
}

std::string_view density_event_name(DensityEvent event) {
  static constexpr std::string_view kNames[] = {"new",     "update", "touched",
                                                "reduced", "dead",   "reappeared"};
  return kNames[static_cast<std::size_t>(event)];
}

std::string_view book_side_name(BookSide side) {
  return side == BookSide::Bid ? "bid" : "ask";
}

std::string spread_text(const Decimal& v) {
  return fixed(v, 2) + "%";
}

std::string usd_compact_text(const Decimal& v) {
  std::string out = "$";
  out += core::order_book::format_compact_volume(v, 0);
  return out;
}

std::string eaten_text(const Decimal& v) {
  return fixed(v, 1) + "%";
}

std::string distance_text(const Decimal& v) {
  std::string out = v.is_positive() ? "+" : "";
  out += fixed(v, 2);
  out += '%';
  return out;
}

std::string prints_count_text(std::uint32_t batches, std::uint32_t prints_per_batch) {
  return fmt::format("{}×{}", batches, prints_per_batch);
}

}  // namespace vantrell::gui::panes

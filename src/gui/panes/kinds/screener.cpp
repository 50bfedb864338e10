#include "src/gui/panes/kinds/screener.h"

#include <fmt/format.h>

#include <boost/describe/enum_to_string.hpp>
#include <boost/describe/members.hpp>
#include <boost/mp11/algorithm.hpp>

#include <algorithm>
#include <array>
#include <cctype>
#include <type_traits>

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

// "InitialNotional" -> "initial_notional": a stored column's field name in the visibility and
// width records.
std::string snake_case(std::string_view camel) {
  std::string out;
  for (char c : camel) {
    if (std::isupper(static_cast<unsigned char>(c))) {
      if (!out.empty()) out += '_';
      out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    } else {
      out += c;
    }
  }
  return out;
}

// The member of type M named `name`, or none.
template <class M, class S>
std::optional<M> member_named(const S& record, std::string_view name) {
  std::optional<M> out;
  boost::mp11::mp_for_each<boost::describe::describe_members<S, boost::describe::mod_public>>(
      [&](auto D) {
        using T = std::remove_cvref_t<decltype(record.*D.pointer)>;
        if constexpr (std::is_same_v<T, M>) {
          if (name == D.name) out = record.*D.pointer;
        }
      });
  return out;
}

template <class Id>
std::string field_name(Id id) {
  return snake_case(boost::describe::enum_to_string(id, ""));
}

// The visible columns of one table from its stored order and visibility flags.
template <class Id, class Visibility>
std::vector<std::uint8_t> visible_columns(const std::vector<Id>& order,
                                          const Visibility& visibility, std::size_t count) {
  std::vector<std::uint8_t> keys;
  auto add = [&](std::uint8_t key) {
    if (std::find(keys.begin(), keys.end(), key) != keys.end()) return;
    keys.push_back(key);
  };
  for (Id id : order) {
    if (static_cast<std::size_t>(id) < count) add(static_cast<std::uint8_t>(id));
  }
  for (std::size_t k = 0; k < count; ++k) add(static_cast<std::uint8_t>(k));
  std::vector<std::uint8_t> shown;
  for (std::uint8_t key : keys) {
    // A column without a flag (the symbol column) always shows.
    if (member_named<bool>(visibility, field_name(static_cast<Id>(key))).value_or(true)) {
      shown.push_back(key);
    }
  }
  return shown;
}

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

ScreenerMode screener_mode_of(const core::layout::screener::ScreenerPane& pane) {
  using core::layout::screener::ScreenerMode;
  switch (pane.mode) {
    case ScreenerMode::Rude:
      return panes::ScreenerMode::Rude;
    case ScreenerMode::Density:
      return panes::ScreenerMode::Density;
    case ScreenerMode::Prints:
      return panes::ScreenerMode::Prints;
  }
  return panes::ScreenerMode::Density;
}

std::vector<std::uint8_t> visible_screener_columns(const core::layout::screener::ScreenerPane& pane,
                                                   ScreenerMode mode) {
  switch (mode) {
    case ScreenerMode::Rude:
      return visible_columns(pane.column_order, pane.columns, kRude.size());
    case ScreenerMode::Density:
      return visible_columns(pane.density.column_order, pane.density.columns, kDensity.size());
    case ScreenerMode::Prints: {
      // The prints table never shows the batches-by-prints column.
      auto keys = visible_columns(pane.prints_column_order, pane.prints_columns, kPrints.size());
      std::erase(keys, static_cast<std::uint8_t>(core::layout::screener::PrintsColumnId::Prints));
      return keys;
    }
  }
  return {};
}

float screener_column_width(const core::layout::screener::ScreenerPane& pane, ScreenerMode mode,
                            std::uint8_t key) {
  const ScreenerColumn* column = screener_column(mode, key);
  if (column == nullptr) return 0;
  std::optional<float> stored;
  switch (mode) {
    case ScreenerMode::Rude:
      stored = member_named<float>(pane.column_widths,
                                   field_name(static_cast<core::records::ColumnId>(key)));
      break;
    case ScreenerMode::Density:
      stored = member_named<float>(
          pane.density.column_widths,
          field_name(static_cast<core::layout::screener::DensityColumnId>(key)));
      break;
    case ScreenerMode::Prints:
      stored =
          member_named<float>(pane.prints_column_widths,
                              field_name(static_cast<core::layout::screener::PrintsColumnId>(key)));
      break;
  }
  return stored.value_or(column->width);
}

ScreenerSortState screener_sort_of(const core::layout::screener::ScreenerPane& pane,
                                   ScreenerMode mode) {
  const auto order = [](bool descending) {
    return descending ? SortOrder::Descending : SortOrder::Ascending;
  };
  // The stored sort columns are numbered as the tables' sort keys.
  switch (mode) {
    case ScreenerMode::Rude:
      return {static_cast<std::uint8_t>(pane.sort.column), order(pane.sort.descending)};
    case ScreenerMode::Density:
      return {static_cast<std::uint8_t>(pane.density.sort.column),
              order(pane.density.sort.descending)};
    case ScreenerMode::Prints:
      return {static_cast<std::uint8_t>(pane.prints_sort.column),
              order(pane.prints_sort.descending)};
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

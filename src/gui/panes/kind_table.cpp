#include "src/gui/panes/kind_table.h"

#include <iterator>
#include <type_traits>
#include <utility>

#include "src/gui/panes/draw.h"

namespace vantrell::gui::panes {

namespace {

template <PaneKind K>
using ContentOf = std::variant_alternative_t<std::to_underlying(K), PaneContent>;

template <PaneKind K, ContentState (*State)(const ContentOf<K>&)>
ContentState state_of(const PaneContent& content) {
  return State(std::get<ContentOf<K>>(content));
}

template <PaneKind K, void (*Draw)(const ContentOf<K>&, const BodyView&)>
void body_of(const BodyView& view) {
  Draw(std::get<ContentOf<K>>(view.pane.content), view);
}

// A row whose content is always its body.
template <PaneKind K, void (*Draw)(const ContentOf<K>&, const BodyView&)>
constexpr PaneKindRow row(PaneTitle title, PaneIcon icon, std::uint8_t chooser_place) {
  return PaneKindRow{K, title, icon, chooser_place, nullptr, &body_of<K, Draw>};
}

// A row whose content has states of its own.
template <PaneKind K, ContentState (*State)(const ContentOf<K>&),
          void (*Draw)(const ContentOf<K>&, const BodyView&)>
constexpr PaneKindRow row(PaneTitle title, PaneIcon icon, std::uint8_t chooser_place) {
  return PaneKindRow{K, title, icon, chooser_place, &state_of<K, State>, &body_of<K, Draw>};
}

using enum PaneKind;

constexpr PaneKindRow kRows[] = {
    row<Empty, empty_state, draw_chooser>({"Empty", "Пусто"}, PaneIcon::Strokes, 0),
    row<OrderBook, order_book_state, draw_order_book_body>({"Order Book", "Стакан"},
                                                           PaneIcon::Strokes, 1),
    row<Chart, chart_state, draw_chart_body>({"Chart", "График"}, PaneIcon::Axes, 2),
    row<Table, draw_table_body>({"Table", "Таблица"}, PaneIcon::Strokes, 0),
    row<RecurringOrders, draw_recurring_orders_body>({"Auto Orders", "Авто ордера"},
                                                     PaneIcon::Triangle, 0),
    row<DeviationCapture, draw_deviation_capture_body>({"Order Block", "Блок ордеров"},
                                                       PaneIcon::SixStrokes, 0),
    row<Watchlist, draw_watchlist_body>({"Watchlist", "Вотчлист"}, PaneIcon::Star, 4),
    row<Analysis, draw_analysis_body>({"Analysis", "Анализ"}, PaneIcon::Strokes, 0),
    row<Screener, draw_screener_body>({"Screener", "Скринер"}, PaneIcon::Gauge, 3),
    row<FinRes, draw_fin_res_body>({"FinRes", "Финрез"}, PaneIcon::Dollar, 5),
};

constexpr bool rows_in_kind_order() {
  for (std::size_t i = 0; i < std::size(kRows); ++i) {
    if (std::to_underlying(kRows[i].kind) != i) return false;
  }
  return std::size(kRows) == std::variant_size_v<PaneContent>;
}
static_assert(rows_in_kind_order(), "one row per pane kind, in PaneKind order");

}  // namespace

std::span<const PaneKindRow> pane_kind_rows() {
  return kRows;
}

const PaneKindRow& pane_kind_row(PaneKind kind) {
  const auto i = static_cast<std::size_t>(kind);
  return kRows[i < std::size(kRows) ? i : 0];
}

std::string_view pane_kind_title(PaneKind kind, Language language) {
  const PaneTitle& title = pane_kind_row(kind).title;
  return language == Language::English ? title.english : title.russian;
}

PaneIcon pane_kind_icon(PaneKind kind) {
  return pane_kind_row(kind).icon;
}

}  // namespace vantrell::gui::panes

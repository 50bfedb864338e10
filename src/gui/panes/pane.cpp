#include "src/gui/panes/pane.h"

#include <iterator>

namespace vantrell::gui::panes {

std::string_view pane_kind_title(PaneKind kind, Language language) {
  struct Title {
    std::string_view en, ru;
  };
  static constexpr Title kTitles[] = {
      {"Empty", "Пусто"},
      {"Order Book", "Стакан"},
      {"Chart", "График"},
      {"Table", "Таблица"},
      {"Watchlist", "Вотчлист"},
      {"Auto Orders", "Авто ордера"},
      {"Order Block", "Блок ордеров"},
      {"Analysis", "Анализ"},
      {"Screener", "Скринер"},
      {"FinRes", "Финрез"},
  };
  const auto i = static_cast<std::size_t>(kind);
  const Title& t = kTitles[i < std::size(kTitles) ? i : 0];
  return language == Language::English ? t.en : t.ru;
}

PaneIcon pane_kind_icon(PaneKind kind) {
  switch (kind) {
    case PaneKind::Chart:
      return PaneIcon::Axes;
    case PaneKind::Watchlist:
      return PaneIcon::Star;
    case PaneKind::RecurringOrders:
      return PaneIcon::Triangle;
    case PaneKind::DeviationCapture:
      return PaneIcon::SixStrokes;
    case PaneKind::Screener:
      return PaneIcon::Gauge;
    case PaneKind::FinRes:
      return PaneIcon::Dollar;
    default:
      return PaneIcon::Strokes;
  }
}

std::optional<SymbolPair> linked_instrument(const PaneRecord& pane) {
  if (auto* c = std::get_if<OrderBookContent>(&pane.content)) return c->symbol;
  if (auto* c = std::get_if<ChartContent>(&pane.content)) return c->symbol;
  if (auto* c = std::get_if<RecurringOrdersContent>(&pane.content)) return c->symbol;
  return std::nullopt;
}

std::optional<ExchangeName> linked_exchange(const PaneRecord& pane) {
  if (auto* c = std::get_if<OrderBookContent>(&pane.content)) return c->exchange;
  if (auto* c = std::get_if<ChartContent>(&pane.content)) return c->exchange;
  if (auto* c = std::get_if<RecurringOrdersContent>(&pane.content)) return c->exchange;
  if (auto* c = std::get_if<DeviationCaptureContent>(&pane.content)) return c->exchange;
  return std::nullopt;
}

}  // namespace vantrell::gui::panes

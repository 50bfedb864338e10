#include "src/gui/panes/content.h"

namespace vantrell::gui::panes {

ContentState content_state(const PaneContent& content) {
  if (std::holds_alternative<EmptyContent>(content)) return ContentState::Chooser;
  if (auto* c = std::get_if<OrderBookContent>(&content)) {
    if (c->instrument == InstrumentState::Loading) return ContentState::Loading;
    if (c->instrument == InstrumentState::NotFound) return ContentState::NotFound;
    if (!c->book_present) {
      return c->not_offered_on_spot ? ContentState::NotOnSpot : ContentState::Loading;
    }
    return ContentState::Body;
  }
  if (auto* c = std::get_if<ChartContent>(&content)) {
    if (c->instrument == InstrumentState::Loading) return ContentState::Loading;
    if (c->instrument == InstrumentState::NotFound) return ContentState::NotFound;
    if (c->spread_request_pending || (c->secondary_set && !c->secondary_candles_present)) {
      return ContentState::SpreadLoading;
    }
    if (!c->candles_present) {
      return c->not_offered_on_spot ? ContentState::NotOnSpot : ContentState::Loading;
    }
    return ContentState::Body;
  }
  return ContentState::Body;
}

std::string_view not_on_spot_text(PaneKind kind, Language language) {
  const bool en = language == Language::English;
  if (kind == PaneKind::Chart) {
    return en ? "The exchange does not provide chart data on spot"
              : "Биржа не предоставляет данные графика на споте";
  }
  return en ? "The exchange does not provide order book data on spot"
            : "Биржа не предоставляет данные стакана на споте";
}

std::vector<std::vector<PaneKind>> chooser_rows() {
  std::vector<std::vector<PaneKind>> rows;
  for (std::size_t i = 0; i < kChooserKinds.size(); i += 2) {
    std::vector<PaneKind> row{kChooserKinds[i]};
    if (i + 1 < kChooserKinds.size()) row.push_back(kChooserKinds[i + 1]);
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace vantrell::gui::panes

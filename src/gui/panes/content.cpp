#include "src/gui/panes/content.h"

namespace vantrell::gui::panes {

ContentState content_state(const PaneContent& content) {
  const PaneKindRow& row = pane_kind_row(kind_of(content));
  return row.state ? row.state(content) : ContentState::Body;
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

}  // namespace vantrell::gui::panes

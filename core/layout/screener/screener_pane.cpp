#include "core/layout/screener/screener_pane.h"


namespace vantrell::core::layout::screener {

std::optional<int> prints_time_window_minutes(PrintsTimeWindow window) {
  switch (window) {
    case PrintsTimeWindow::All:
      return std::nullopt;
    case PrintsTimeWindow::M5:
      return 5;
    case PrintsTimeWindow::M10:
      return 10;
    case PrintsTimeWindow::M30:
      return 30;
    case PrintsTimeWindow::H1:
      return 60;
  }
  return std::nullopt;
}

std::vector<PrintsColumnId> default_prints_column_order() {
  return {PrintsColumnId::Time, PrintsColumnId::Symbol, PrintsColumnId::Exchange,
          PrintsColumnId::Side, PrintsColumnId::Volume};
}

}  // namespace vantrell::core::layout::screener

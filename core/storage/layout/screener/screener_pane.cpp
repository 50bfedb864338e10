#include "core/storage/layout/screener/screener_pane.h"

namespace vantrell::core::storage::layout::screener {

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

std::string_view prints_time_window_label(PrintsTimeWindow window,
                                          core::records::Language language) {
  const bool ru = language == core::records::Language::Russian;
  switch (window) {
    case PrintsTimeWindow::All:
      return ru ? "Все" : "All";
    case PrintsTimeWindow::M5:
      return ru ? "5м" : "5m";
    case PrintsTimeWindow::M10:
      return ru ? "10м" : "10m";
    case PrintsTimeWindow::M30:
      return ru ? "30м" : "30m";
    case PrintsTimeWindow::H1:
      return ru ? "1ч" : "1h";
  }
  return {};
}

}  // namespace vantrell::core::storage::layout::screener

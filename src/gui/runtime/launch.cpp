#include "src/gui/runtime/launch.h"

#include <utility>

#include "base/async/redraw_signal.h"
#include "base/async/runtime.h"
#include "base/log/log.h"
#include "src/gui/runtime/gui_loop.h"
#include "src/gui/runtime/window_system.h"

namespace vantrell::gui::runtime {

namespace {
constexpr const char* kLogTarget = "vantrell::gui::runtime";
}

GuiSettings default_gui_settings() {
  using widget::FontKey;
  using widget::FontWeight;
  GuiSettings s;
  s.default_font = FontKey{widget::kInterfaceFamily, FontWeight::Regular, widget::kDefaultTextSize};
  s.preload_fonts = {
      FontKey{widget::kInterfaceFamily, FontWeight::Semibold, widget::kDefaultTextSize},
      FontKey{widget::kInterfaceFamily, FontWeight::Bold, widget::kDefaultTextSize},
      FontKey{widget::kVerdanaFamily, FontWeight::Regular, widget::kDefaultTextSize},
  };
  return s;
}

WindowPlacement main_window_placement(const app::App& app) {
  WindowPlacement p;
  const auto& windows = app.ui_state.windows.windows;
  if (!windows.empty()) {
    const auto& main = windows.front();
    p.size = Size{main.size.width, main.size.height};
    if (main.position) p.position = Point{main.position->x, main.position->y};
    p.maximized = main.maximized;
  } else {
    p.size = Size{1600, 900};
  }
  p.maximized = p.maximized || app.config.general.start_maximized;
  return p;
}

std::expected<void, GuiError> launch_gui(GuiSettings settings, app::BootState boot,
                                         StartupMarks marks) {
  Runtime& runtime = Runtime::start_global();
  app::App app = app::app_new(std::move(boot));
  std::expected<void, GuiError> result;
  {
    WindowSystem windows(settings);
    if (auto ok = windows.init(); !ok) {
      result = std::unexpected(ok.error());
    } else {
      GuiLoop loop(windows, app, runtime, RedrawSignal::global());
      loop.set_startup_marks(marks);
      result = loop.run(main_window_placement(app), settings.title);
    }
  }
  VLOG_DEBUG(kLogTarget, "Stopping the async runtime");
  runtime.shutdown();
  return result;
}

}  // namespace vantrell::gui::runtime

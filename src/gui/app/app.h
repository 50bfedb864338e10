#pragma once
// App: all GUI state, owned by the main thread and changed only by `update`.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/time/clock.h"
#include "src/gui/app/message.h"
#include "src/gui/app/tick.h"

namespace vantrell::gui::app {

// The settings the GUI runtime reads now; the full settings file takes their place once it
// is loaded at start-up.
struct AppSettings {
  TickRate tick_rate = TickRate::Hz60;
  bool show_time = true;
  std::uint8_t millisecond_digits = 0;
  // Interface scale in percent; the view clamps it to 50..300.
  std::uint16_t scale_percent = 100;
  // Whether the main window shows its header (tab strip and status row).
  bool header = true;
};

// What the start-up loaded, moved whole into the application when the GUI starts.
struct BootState {
  AppSettings settings;
};

// The state of one open OS window.
struct AppWindow {
  std::string title;
  bool fullscreen = false;
  bool maximized = false;
  bool focused = false;
  std::optional<Point> position;
  Size size;
  bool title_bar_hovered = false;
};

struct App;

// Work that must run when the program ends (writing pending saves). The persistence code
// registers its flush here; hooks run in registration order on the main thread.
using ExitHook = std::function<void(App&)>;

struct App {
  AppSettings settings;

  // Empty until the toolkit reports the main window open.
  std::optional<WindowId> main_window;
  std::map<WindowId, AppWindow> windows;

  MonotonicInstant started_at{};
  std::optional<MonotonicInstant> last_tick;
  std::uint64_t tick_count = 0;
  // The last cursor position reported by any window, in that window's coordinates.
  std::optional<CursorMoved> cursor;

  // Set once the main window asked to close; the loop ends after the batch.
  bool exit_requested = false;
  std::vector<ExitHook> exit_hooks;

  // The main window's state; panics before MainWindowOpened or when the map lacks it.
  AppWindow& main_window_state();
  const AppWindow& main_window_state() const;
};

// Builds the application from the boot state (on the main thread, once) with its first
// tasks.
App app_new(BootState boot);

// The tick timing that the current settings ask for.
TickTiming app_tick_timing(const App& app);

// Runs the exit hooks once (later calls do nothing).
void app_exit(App& app);

}  // namespace vantrell::gui::app

// Program entry. The terminal takes no command-line options.
#include <fmt/format.h>

#include <chrono>
#include <cstdio>
#include <utility>

#include "base/log/log.h"
#include "src/gui/runtime/launch.h"
#include "src/startup/startup.h"

int main() {
  vantrell::gui::runtime::StartupMarks marks;
  marks.entered = std::chrono::steady_clock::now();
  // Guards, logging, the process set-up and every store, in their fixed order.
  vantrell::startup::Startup startup = vantrell::startup::run_startup();
  marks.stores_loaded = std::chrono::steady_clock::now();

  // The GUI owns the main thread until the main window closes.
  auto gui = vantrell::gui::runtime::launch_gui(vantrell::gui::runtime::default_gui_settings(),
                                                std::move(startup.boot), marks);
  if (!gui) {
    VLOG_ERROR("vantrell", "Application error", vantrell::kv("error", gui.error().to_string()));
    fmt::print(stderr, "Error: Application error: {}\n", gui.error().to_string());
    return 1;
  }
  return 0;
}

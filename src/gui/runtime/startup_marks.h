#pragma once
// The start-up figures: when main() began and when the stores were loaded, handed to the GUI
// loop, which logs them with the window, graphics and font times once the first frame is
// drawn ("First frame drawn"), so the cost of a start-up can be read from any log.
#include <chrono>
#include <optional>

namespace vantrell::gui::runtime {

struct StartupMarks {
  std::chrono::steady_clock::time_point entered;        // main() began
  std::chrono::steady_clock::time_point stores_loaded;  // run_startup() returned
};

// Milliseconds since the process was started by exec (the kernel's start time of the process,
// in its clock ticks: a resolution of about 10 ms); none where that is not known.
std::optional<double> ms_since_exec();

}  // namespace vantrell::gui::runtime

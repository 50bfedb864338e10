#pragma once
// The update step: every change of App goes through `update`, once per Message, on the main
// thread.
#include <chrono>

#include "src/gui/app/app.h"
#include "src/gui/app/message.h"
#include "src/gui/app/task.h"

namespace vantrell::gui::app {

// A dispatch slower than this is logged as "Slow update".
inline constexpr std::chrono::nanoseconds kSlowUpdateThreshold = std::chrono::milliseconds(50);

// Names the message, times its dispatch and logs a slow one; returns the dispatch's task.
Task update(App& app, Message message);

// The dispatch itself: one arm per Message variant.
Task dispatch(App& app, Message message);

// Logs "Slow update" when `took` is over the threshold (exactly 50 ms is not).
void report_update_time(std::string_view message_name, std::chrono::nanoseconds took);

}  // namespace vantrell::gui::app

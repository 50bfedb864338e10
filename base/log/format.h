#pragma once
// The line formats of the log outputs.
//
// Time stamp: UTC, 2025-01-15T08:03:07.042311Z (always six digits of microseconds).
// Text line:  <time stamp> <level in five characters> <span chain> <message> <name=value>...
//             where the span chain is each enclosing span from the outermost as
//             name{field=value ...}: and a blank after the last one.
// JSON line:  {"timestamp","level","fields":{"message",...},"filename","line_number",
//             "span":{...,"name"},"spans":[...],"threadId"} with members present only when
//             they apply. Spans also get a "new" line at creation and a "close" line with
//             "time.busy" and "time.idle".
#include <chrono>
#include <string>
#include <string_view>

#include "base/log/subscriber.h"

namespace vantrell::log {

std::string format_timestamp(std::chrono::system_clock::time_point time);
// The UTC date of a time: 2025-01-15.
std::string format_date(std::chrono::system_clock::time_point time);
// A duration with three significant digits and a unit: "812ns", "12.3µs", "1.50s".
std::string format_span_time(std::chrono::nanoseconds duration);
// The thread as the JSON log names it: "ThreadId(3)".
std::string thread_id_text(std::uint64_t id);

// One JSON line with its line break.
std::string json_event_line(const Event& event);
std::string json_span_line(const SpanEvent& event);

struct TextStyle {
  bool ansi = false;  // terminal colour codes
  bool timestamp = true;
  bool level = true;
};

// One text line with its line break.
std::string text_event_line(const Event& event, TextStyle style = {});
// The span chain, message and fields of an event, as the text line shows them after the level
// ("conn{id=1}: Connected url=\"wss://x\"").
std::string text_event_body(const Event& event, bool ansi = false);

}  // namespace vantrell::log

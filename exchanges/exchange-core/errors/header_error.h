#pragma once
// Small library-level errors that connectors wrap: an invalid header value and a failure of
// the query-string writer.
#include <string>

#include "base/debug/debug.h"

namespace vantrell::exchange_core {

// A header value that cannot be sent (a control character or a line break in it).
struct InvalidHeaderValue {
  std::string to_string() const { return "failed to parse header value"; }
  void debug_fmt(DebugWriter& w) const { w.write("InvalidHeaderValue"); }
};

// Whether a header value can be sent as it is: visible ASCII, blanks, tabs and bytes above
// 0x7f; no other control character (a line break would split the request).
bool is_valid_header_value(std::string_view value);

// The query-string writer's error: its message is the text.
struct QueryStringError {
  std::string message;
  std::string to_string() const { return message; }
  void debug_fmt(DebugWriter& w) const { w.debug_tuple("Custom").field(message).finish(); }
};

}  // namespace vantrell::exchange_core

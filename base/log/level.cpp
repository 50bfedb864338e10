#include "base/log/level.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace vantrell {

std::string_view level_name(LogLevel level) {
  switch (level) {
    case LogLevel::Error:
      return "ERROR";
    case LogLevel::Warn:
      return "WARN";
    case LogLevel::Info:
      return "INFO";
    case LogLevel::Debug:
      return "DEBUG";
    case LogLevel::Trace:
      return "TRACE";
  }
  return "TRACE";
}

std::string_view level_name_padded(LogLevel level) {
  switch (level) {
    case LogLevel::Error:
      return "ERROR";
    case LogLevel::Warn:
      return " WARN";
    case LogLevel::Info:
      return " INFO";
    case LogLevel::Debug:
      return "DEBUG";
    case LogLevel::Trace:
      return "TRACE";
  }
  return "TRACE";
}

std::string_view level_filter_name(LevelFilter filter) {
  static constexpr std::array<std::string_view, 6> kNames = {"off",  "error", "warn",
                                                             "info", "debug", "trace"};
  return kNames[std::min<std::size_t>(static_cast<std::size_t>(filter), 5)];
}

std::optional<LevelFilter> parse_level_filter(std::string_view text) {
  if (text.size() == 1 && text[0] >= '0' && text[0] <= '5') {
    return static_cast<LevelFilter>(text[0] - '0');
  }
  for (int i = 0; i <= 5; ++i) {
    auto name = level_filter_name(static_cast<LevelFilter>(i));
    if (name.size() == text.size() &&
        std::equal(name.begin(), name.end(), text.begin(), [](char a, char b) {
          return a == std::tolower(static_cast<unsigned char>(b));
        })) {
      return static_cast<LevelFilter>(i);
    }
  }
  return std::nullopt;
}

}  // namespace vantrell

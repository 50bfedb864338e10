#pragma once
// Severity of a log event and the threshold of a filter.
#include <cstdint>
#include <optional>
#include <string_view>

namespace vantrell {

// From most to least severe.
enum class LogLevel : std::uint8_t { Error = 1, Warn = 2, Info = 3, Debug = 4, Trace = 5 };

// A filter threshold admits its own level and every more severe one; Off admits nothing.
enum class LevelFilter : std::uint8_t {
  Off = 0,
  Error = 1,
  Warn = 2,
  Info = 3,
  Debug = 4,
  Trace = 5
};

constexpr bool admits(LevelFilter filter, LogLevel level) {
  return static_cast<std::uint8_t>(level) <= static_cast<std::uint8_t>(filter);
}

constexpr LevelFilter to_filter(LogLevel level) {
  return static_cast<LevelFilter>(level);
}

// "ERROR", "WARN", "INFO", "DEBUG", "TRACE".
std::string_view level_name(LogLevel level);
// The same, right-aligned to five characters (" INFO", " WARN").
std::string_view level_name_padded(LogLevel level);
// "off", "error", ... "trace".
std::string_view level_filter_name(LevelFilter filter);

// off, error, warn, info, debug or trace in any letter case, or a digit 0 (off) to 5 (trace).
std::optional<LevelFilter> parse_level_filter(std::string_view text);

}  // namespace vantrell

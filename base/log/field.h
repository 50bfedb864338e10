#pragma once
// Typed, named fields of log events and spans.
//
//   kv("count", n)            integer, unsigned, float, bool or text, typed by the value
//   kv("error", err)          any other value: its display text (fmt formatter or to_string())
//   kv_display("path", p)     display text, never quoted (also for strings)
//   kv_debug("frame", f)      debug form (base/debug): strings quoted and escaped, structs
//                             as `Name { field: value }`, optionals as Some(..)/None
#include <fmt/format.h>

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

#include "base/debug/debug.h"

namespace vantrell {

struct DisplayText {
  std::string text;
  bool operator==(const DisplayText&) const = default;
};

struct DebugText {
  std::string text;
  bool operator==(const DebugText&) const = default;
};

using FieldValue =
    std::variant<std::string, std::int64_t, std::uint64_t, double, bool, DisplayText, DebugText>;

struct LogField {
  std::string name;
  FieldValue value;
  bool operator==(const LogField&) const = default;
};


// A float as the logs show it: the shortest text that reads back, with ".0" when it would
// otherwise look like an integer ("1.0", "0.25", "1e20", "NaN", "inf").
std::string float_text(double value);

// The value as it appears after "name=" in a text line: strings and debug text quoted,
// display text as is.
std::string field_value_text(const FieldValue& value);

// The value as plain text: strings and display text as is, debug text as formatted.
std::string field_plain_text(const FieldValue& value);

namespace log_detail {

template <class T>
concept HasToString = requires(const T& v) {
  { v.to_string() } -> std::convertible_to<std::string>;
};

template <class T>
std::string display_of(const T& v) {
  if constexpr (fmt::is_formattable<T>::value) {
    return fmt::format("{}", v);
  } else if constexpr (HasToString<T>) {
    return v.to_string();
  } else {
    static_assert(HasToString<T>, "log field value needs a fmt formatter or to_string()");
    return {};
  }
}

}  // namespace log_detail

template <class T>
LogField kv(std::string_view name, T&& value) {
  using D = std::remove_cvref_t<T>;
  if constexpr (std::is_same_v<D, LogField>) {
    return LogField{std::string(name), std::forward<T>(value).value};
  } else if constexpr (std::is_same_v<D, bool>) {
    return LogField{std::string(name), FieldValue(std::in_place_type<bool>, value)};
  } else if constexpr (std::is_same_v<D, char>) {
    return LogField{std::string(name), std::string(1, value)};
  } else if constexpr (std::is_integral_v<D> && std::is_signed_v<D>) {
    return LogField{std::string(name), static_cast<std::int64_t>(value)};
  } else if constexpr (std::is_integral_v<D>) {
    return LogField{std::string(name), static_cast<std::uint64_t>(value)};
  } else if constexpr (std::is_floating_point_v<D>) {
    return LogField{std::string(name), static_cast<double>(value)};
  } else if constexpr (std::is_same_v<D, std::string>) {
    return LogField{std::string(name), std::string(std::forward<T>(value))};
  } else if constexpr (std::is_convertible_v<const D&, std::string_view>) {
    return LogField{std::string(name), std::string(std::string_view(value))};
  } else {
    return LogField{std::string(name), DisplayText{log_detail::display_of(value)}};
  }
}

template <class T>
LogField kv_display(std::string_view name, const T& value) {
  if constexpr (std::is_convertible_v<const T&, std::string_view>) {
    return LogField{std::string(name), DisplayText{std::string(std::string_view(value))}};
  } else {
    return LogField{std::string(name), DisplayText{log_detail::display_of(value)}};
  }
}

template <class T>
LogField kv_debug(std::string_view name, const T& value) {
  if constexpr (std::is_convertible_v<const T&, std::string_view>) {
    return LogField{std::string(name), DebugText{debug_quote(std::string_view(value))}};
  } else {
    return LogField{std::string(name), DebugText{vantrell::debug_text(value)}};
  }
}

}  // namespace vantrell

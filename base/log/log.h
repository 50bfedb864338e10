#pragma once
// Structured logging. Each event has a level, a target (the module path of the code, such as
// "vantrell_core::exchanges::okx_api::ws"), a message and named fields:
//
//   constexpr const char* kLogTarget = "vantrell_core::exchanges::okx_api::ws";
//   VLOG_INFO(kLogTarget, "Starting {} {} application.", name, version);
//   VLOG_WARN(kLogTarget, "Failed to save config", kv("error", err));
//
// The message is a fmt format string checked at compile time against the arguments that are
// not fields; fields (kv, kv_display, kv_debug) may stand anywhere among the arguments. When
// the filter drops the event, no argument is evaluated and nothing is formatted. The target
// must be a constant; VLOG_EVENT_DYN takes one known only at run time.
#include <fmt/format.h>

#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/log/callsite.h"
#include "base/log/field.h"
#include "base/log/span.h"
#include "base/log/subscriber.h"

namespace vantrell::log::detail {

Span make_span_from(const Callsite& callsite, std::vector<LogField> fields);

template <class... Ts>
struct TypeList {};

template <class Acc, class... Rest>
struct FormatOfNonFields;

template <class... A>
struct FormatOfNonFields<TypeList<A...>> {
  using type = fmt::basic_format_string<char, A...>;
};

template <class... A, class T, class... Rest>
struct FormatOfNonFields<TypeList<A...>, T, Rest...> {
  using next = std::conditional_t<std::is_same_v<std::remove_cvref_t<T>, LogField>, TypeList<A...>,
                                  TypeList<A..., T>>;
  using type = typename FormatOfNonFields<next, Rest...>::type;
};

// A message format checked at compile time against the non-field arguments.
template <class... Args>
struct MessageFormat {
  template <class S>
  requires std::is_convertible_v<const S&, std::string_view>
  consteval MessageFormat(const S& s) : text(s) {
    using Checked = typename FormatOfNonFields<TypeList<>, Args...>::type;
    (void)Checked(s);
  }
  std::string_view text;
};

template <class... Args>
using message_format = MessageFormat<std::type_identity_t<Args>...>;

template <class... Args>
constexpr std::size_t count_non_fields() {
  return (std::size_t{0} + ... +
          (std::is_same_v<std::remove_cvref_t<Args>, LogField> ? std::size_t{0} : std::size_t{1}));
}

std::string format_message(std::string_view format, fmt::format_args args);
std::string unescape_braces(std::string_view format);

// The non-field arguments as a tuple of references; the fields moved into `fields`.
template <class T>
auto take_argument(std::vector<LogField>& fields, T&& arg) {
  if constexpr (std::is_same_v<std::remove_cvref_t<T>, LogField>) {
    fields.push_back(std::forward<T>(arg));
    return std::tuple<>();
  } else {
    return std::tuple<const std::remove_reference_t<T>&>(arg);
  }
}

template <class... Args>
std::string build_event(std::vector<LogField>& fields, std::string_view format, Args&&... args) {
  constexpr std::size_t kArgs = count_non_fields<Args...>();
  fields.reserve(sizeof...(Args) - kArgs);
  if constexpr (kArgs == 0) {
    (fields.push_back(std::forward<Args>(args)), ...);
    return unescape_braces(format);
  } else {
    // A braced list keeps the fields in argument order.
    std::tuple<decltype(take_argument(fields, std::forward<Args>(args)))...> parts{
        take_argument(fields, std::forward<Args>(args))...};
    auto refs =
        std::apply([](auto&&... p) { return std::tuple_cat(std::move(p)...); }, std::move(parts));
    return std::apply(
        [&](const auto&... a) { return format_message(format, fmt::make_format_args(a...)); },
        refs);
  }
}

template <class... Args>
void emit(const Callsite& callsite, message_format<Args...> format, Args&&... args) {
  std::vector<LogField> fields;
  std::string message = build_event(fields, format.text, std::forward<Args>(args)...);
  dispatch(callsite, message, fields);
}

template <class... Args>
void emit_dynamic(LogLevel level, std::string_view target, const char* file, std::uint32_t line,
                  message_format<Args...> format, Args&&... args) {
  std::vector<LogField> fields;
  std::string message = build_event(fields, format.text, std::forward<Args>(args)...);
  dispatch_dynamic(level, target, file, line, message, fields);
}

template <class... F>
Span make_span(const Callsite& callsite, F&&... fields) {
  std::vector<LogField> v;
  v.reserve(sizeof...(F));
  (v.push_back(std::forward<F>(fields)), ...);
  return make_span_from(callsite, std::move(v));
}

}  // namespace vantrell::log::detail

#define VLOG_EVENT(level, target, ...)                                  \
  do {                                                                  \
    static constinit ::vantrell::log::Callsite vlog_callsite_{          \
        level, target, ::vantrell::log::relative_source_path(__FILE__), \
        static_cast<std::uint32_t>(__LINE__)};                          \
    if (::vantrell::log::callsite_enabled(vlog_callsite_)) {            \
      ::vantrell::log::detail::emit(vlog_callsite_, __VA_ARGS__);       \
    }                                                                   \
  } while (0)

#define VLOG_ERROR(target, ...) VLOG_EVENT(::vantrell::LogLevel::Error, target, __VA_ARGS__)
#define VLOG_WARN(target, ...) VLOG_EVENT(::vantrell::LogLevel::Warn, target, __VA_ARGS__)
#define VLOG_INFO(target, ...) VLOG_EVENT(::vantrell::LogLevel::Info, target, __VA_ARGS__)
#define VLOG_DEBUG(target, ...) VLOG_EVENT(::vantrell::LogLevel::Debug, target, __VA_ARGS__)
#define VLOG_TRACE(target, ...) VLOG_EVENT(::vantrell::LogLevel::Trace, target, __VA_ARGS__)

// An event whose level or target is known only at run time (records of other libraries). The
// target is held by reference, so a temporary string given as the target lives to the end.
#define VLOG_EVENT_DYN(level, target, ...)                                                      \
  do {                                                                                          \
    const auto vlog_level_ = (level);                                                           \
    const auto& vlog_target_ = (target);                                                        \
    if (::vantrell::log::target_enabled(vlog_level_, vlog_target_)) {                           \
      ::vantrell::log::detail::emit_dynamic(vlog_level_, vlog_target_,                          \
                                            ::vantrell::log::relative_source_path(__FILE__),    \
                                            static_cast<std::uint32_t>(__LINE__), __VA_ARGS__); \
    }                                                                                           \
  } while (0)

// A span (an expression of type vantrell::Span); disabled, with no field evaluated, when the
// filter drops it. Its parent is the span current on this thread.
#define VSPAN(level, target, name, ...)                                                   \
  ([&]() -> ::vantrell::Span {                                                            \
    static constinit ::vantrell::log::Callsite vlog_callsite_{                            \
        level, target, ::vantrell::log::relative_source_path(__FILE__),                   \
        static_cast<std::uint32_t>(__LINE__), name};                                      \
    if (!::vantrell::log::callsite_enabled(vlog_callsite_)) return ::vantrell::Span();    \
    return ::vantrell::log::detail::make_span(vlog_callsite_ __VA_OPT__(, ) __VA_ARGS__); \
  }())

#define VSPAN_ERROR(target, name, ...) \
  VSPAN(::vantrell::LogLevel::Error, target, name __VA_OPT__(, ) __VA_ARGS__)
#define VSPAN_WARN(target, name, ...) \
  VSPAN(::vantrell::LogLevel::Warn, target, name __VA_OPT__(, ) __VA_ARGS__)
#define VSPAN_INFO(target, name, ...) \
  VSPAN(::vantrell::LogLevel::Info, target, name __VA_OPT__(, ) __VA_ARGS__)
#define VSPAN_DEBUG(target, name, ...) \
  VSPAN(::vantrell::LogLevel::Debug, target, name __VA_OPT__(, ) __VA_ARGS__)
#define VSPAN_TRACE(target, name, ...) \
  VSPAN(::vantrell::LogLevel::Trace, target, name __VA_OPT__(, ) __VA_ARGS__)

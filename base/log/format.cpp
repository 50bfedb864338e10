#include "base/log/format.h"

#include <fmt/format.h>

#include <cmath>

#include "base/log/span.h"
#include "base/serde/json_string.h"

namespace vantrell::log {

using serde::append_json_string;

namespace {

using namespace std::chrono;

constexpr std::string_view kReset = "\x1b[0m";
constexpr std::string_view kDim = "\x1b[2m";
constexpr std::string_view kBold = "\x1b[1m";
constexpr std::string_view kItalic = "\x1b[3m";

std::string_view level_colour(LogLevel level) {
  switch (level) {
    case LogLevel::Error:
      return "\x1b[31m";
    case LogLevel::Warn:
      return "\x1b[33m";
    case LogLevel::Info:
      return "\x1b[32m";
    case LogLevel::Debug:
      return "\x1b[34m";
    case LogLevel::Trace:
      return "\x1b[35m";
  }
  return "";
}

void append_json_value(std::string& out, const FieldValue& value) {
  std::visit(
      [&](const auto& v) {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, std::string>) {
          append_json_string(out, v);
        } else if constexpr (std::is_same_v<V, DisplayText> || std::is_same_v<V, DebugText>) {
          append_json_string(out, v.text);
        } else if constexpr (std::is_same_v<V, bool>) {
          out += v ? "true" : "false";
        } else if constexpr (std::is_same_v<V, double>) {
          if (std::isfinite(v)) {
            out += float_text(v);
          } else {
            out += "null";
          }
        } else {
          fmt::format_to(std::back_inserter(out), "{}", v);
        }
      },
      value);
}

void append_json_fields(std::string& out, const std::vector<LogField>& fields, bool& first) {
  for (const auto& f : fields) {
    if (!first) out += ',';
    first = false;
    append_json_string(out, f.name);
    out += ':';
    append_json_value(out, f.value);
  }
}

void append_json_span(std::string& out, const SpanData& span) {
  out += '{';
  bool first = true;
  append_json_fields(out, span.fields(), first);
  if (!first) out += ',';
  out += "\"name\":";
  append_json_string(out, span.name());
  out += '}';
}

// "span" and "spans" members, then "threadId".
void append_json_tail(std::string& out, const SpanData* innermost, std::uint64_t thread_id) {
  if (innermost != nullptr) {
    out += ",\"span\":";
    append_json_span(out, *innermost);
    out += ",\"spans\":[";
    bool first = true;
    for (const SpanData* s : span_chain(innermost)) {
      if (!first) out += ',';
      first = false;
      append_json_span(out, *s);
    }
    out += ']';
  }
  out += ",\"threadId\":";
  append_json_string(out, thread_id_text(thread_id));
  out += "}\n";
}

void append_json_head(std::string& out, system_clock::time_point time, LogLevel level) {
  out += "{\"timestamp\":\"";
  out += format_timestamp(time);
  out += "\",\"level\":\"";
  out += level_name(level);
  out += "\",\"fields\":{\"message\":";
}

void append_json_location(std::string& out, std::string_view file, std::uint32_t line) {
  if (!file.empty()) {
    out += ",\"filename\":";
    append_json_string(out, file);
    fmt::format_to(std::back_inserter(out), ",\"line_number\":{}", line);
  }
}

void append_text_field(std::string& out, const LogField& f, bool ansi) {
  if (ansi) {
    fmt::format_to(std::back_inserter(out), "{}{}{}{}={}{}", kItalic, f.name, kReset, kDim, kReset,
                   field_value_text(f.value));
  } else {
    out += f.name;
    out += '=';
    out += field_value_text(f.value);
  }
}

}  // namespace

std::string format_timestamp(system_clock::time_point time) {
  auto us = floor<microseconds>(time);
  auto day = floor<days>(us);
  year_month_day ymd{day};
  hh_mm_ss<microseconds> hms{us - day};
  return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:06}Z", static_cast<int>(ymd.year()),
                     static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                     hms.hours().count(), hms.minutes().count(), hms.seconds().count(),
                     hms.subseconds().count());
}

std::string format_date(system_clock::time_point time) {
  year_month_day ymd{floor<days>(time)};
  return fmt::format("{:04}-{:02}-{:02}", static_cast<int>(ymd.year()),
                     static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()));
}

std::string format_span_time(nanoseconds duration) {
  double t = static_cast<double>(duration.count());
  for (std::string_view unit : {"ns", "µs", "ms", "s"}) {
    if (t < 10.0) return fmt::format("{:.2f}{}", t, unit);
    if (t < 100.0) return fmt::format("{:.1f}{}", t, unit);
    if (t < 1000.0) return fmt::format("{:.0f}{}", t, unit);
    t /= 1000.0;
  }
  return fmt::format("{:.0f}s", t * 1000.0);
}

std::string thread_id_text(std::uint64_t id) {
  return fmt::format("ThreadId({})", id);
}

std::string json_event_line(const Event& event) {
  std::string out;
  out.reserve(256);
  append_json_head(out, event.time, event.level);
  append_json_string(out, event.message);
  for (const auto& f : event.fields) {
    out += ',';
    append_json_string(out, f.name);
    out += ':';
    append_json_value(out, f.value);
  }
  out += '}';
  append_json_location(out, event.file, event.line);
  append_json_tail(out, event.span, event.thread_id);
  return out;
}

std::string json_span_line(const SpanEvent& event) {
  std::string out;
  out.reserve(256);
  append_json_head(out, event.time, event.span.level());
  if (event.kind == SpanEventKind::New) {
    out += "\"new\"";
  } else {
    out += "\"close\",\"time.busy\":";
    append_json_string(out, format_span_time(event.busy));
    out += ",\"time.idle\":";
    append_json_string(out, format_span_time(event.idle));
  }
  out += '}';
  append_json_location(out, event.span.file(), event.span.line());
  append_json_tail(out, &event.span, event.thread_id);
  return out;
}

std::string text_event_body(const Event& event, bool ansi) {
  std::string out;
  if (event.span != nullptr) {
    for (const SpanData* s : span_chain(event.span)) {
      if (ansi) {
        fmt::format_to(std::back_inserter(out), "{}{}{}", kBold, s->name(), kReset);
      } else {
        out += s->name();
      }
      auto fields = s->fields();
      if (!fields.empty()) {
        out += ansi ? fmt::format("{}{{{}", kBold, kReset) : std::string("{");
        for (std::size_t i = 0; i < fields.size(); ++i) {
          if (i) out += ' ';
          append_text_field(out, fields[i], ansi);
        }
        out += ansi ? fmt::format("{}}}{}", kBold, kReset) : std::string("}");
      }
      out += ansi ? fmt::format("{}:{}", kDim, kReset) : std::string(":");
    }
    out += ' ';
  }
  out += event.message;
  for (const auto& f : event.fields) {
    out += ' ';
    append_text_field(out, f, ansi);
  }
  return out;
}

std::string text_event_line(const Event& event, TextStyle style) {
  std::string out;
  out.reserve(160);
  if (style.timestamp) {
    if (style.ansi) out += kDim;
    out += format_timestamp(event.time);
    if (style.ansi) out += kReset;
    out += ' ';
  }
  if (style.level) {
    if (style.ansi) out += level_colour(event.level);
    out += level_name_padded(event.level);
    if (style.ansi) out += kReset;
    out += ' ';
  }
  out += text_event_body(event, style.ansi);
  out += '\n';
  return out;
}

}  // namespace vantrell::log

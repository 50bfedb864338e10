#include "base/log/filter.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>

#include "base/log/span.h"

namespace vantrell::log {
namespace {

constexpr std::string_view kInvalidDirective = "invalid filter directive";
constexpr std::string_view kInvalidLevel =
    "error parsing level filter: expected one of \"off\", \"error\", \"warn\", \"info\", "
    "\"debug\", \"trace\", or a number 0-5";

std::string_view trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

bool valid_name(std::string_view s) {
  if (s.empty()) return false;
  return std::none_of(s.begin(), s.end(), [](char c) {
    return std::isspace(static_cast<unsigned char>(c)) || c == '=' || c == '[' || c == ']' ||
           c == '{' || c == '}' || c == ',';
  });
}

int target_rank(const Directive& d) {
  return d.target ? static_cast<int>(d.target->size()) : -1;
}

bool span_matches(const Directive& d, const SpanData& span) {
  if (d.span && span.name() != *d.span) return false;
  if (d.span_fields.empty()) return true;
  auto fields = span.fields();
  for (const auto& want : d.span_fields) {
    auto it = std::find_if(fields.begin(), fields.end(),
                           [&](const LogField& f) { return f.name == want.name; });
    if (it == fields.end()) return false;
    if (want.value && field_plain_text(it->value) != *want.value) return false;
  }
  return true;
}

}  // namespace

bool Directive::covers(std::string_view event_target) const {
  return !target || event_target.starts_with(*target);
}

bool Directive::same_as(const Directive& other) const {
  return target == other.target && span == other.span && span_fields == other.span_fields;
}

bool Directive::more_specific_than(const Directive& other) const {
  int a = target_rank(*this), b = target_rank(other);
  if (a != b) return a > b;
  if (span.has_value() != other.span.has_value()) return span.has_value();
  return span_fields.size() > other.span_fields.size();
}

std::string Directive::to_string() const {
  std::string out = target.value_or("");
  if (span || !span_fields.empty()) {
    out += '[';
    out += span.value_or("");
    if (!span_fields.empty()) {
      out += '{';
      for (std::size_t i = 0; i < span_fields.size(); ++i) {
        if (i) out += ',';
        out += span_fields[i].name;
        if (span_fields[i].value) out += "=" + *span_fields[i].value;
      }
      out += '}';
    }
    out += ']';
  }
  if (out.empty()) return std::string(level_filter_name(level));
  if (level == LevelFilter::Trace && !is_dynamic()) return out + "=trace";
  return out + "=" + std::string(level_filter_name(level));
}

std::expected<Directive, std::string> parse_directive(std::string_view text) {
  text = trim(text);
  if (text.empty()) return std::unexpected(std::string(kInvalidDirective));
  Directive d;
  if (auto level = parse_level_filter(text)) {
    d.level = *level;
    return d;
  }
  // The '=' that separates the level lies outside the span qualifier.
  std::size_t eq = std::string_view::npos;
  int depth = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '[') ++depth;
    if (text[i] == ']') --depth;
    if (text[i] == '=' && depth == 0) {
      eq = i;
      break;
    }
  }
  std::string_view head = text.substr(0, eq);
  if (eq != std::string_view::npos) {
    auto level = parse_level_filter(trim(text.substr(eq + 1)));
    if (!level) return std::unexpected(std::string(kInvalidLevel));
    d.level = *level;
  }
  auto bracket = head.find('[');
  std::string_view target = head.substr(0, bracket);
  if (bracket != std::string_view::npos) {
    if (head.back() != ']') return std::unexpected(std::string(kInvalidDirective));
    std::string_view inner = head.substr(bracket + 1, head.size() - bracket - 2);
    auto brace = inner.find('{');
    std::string_view span_name = inner.substr(0, brace);
    if (!span_name.empty()) {
      if (!valid_name(span_name)) return std::unexpected(std::string(kInvalidDirective));
      d.span = std::string(span_name);
    }
    if (brace != std::string_view::npos) {
      if (inner.back() != '}') return std::unexpected(std::string(kInvalidDirective));
      std::string_view field = inner.substr(brace + 1, inner.size() - brace - 2);
      auto feq = field.find('=');
      SpanFieldMatch m{std::string(field.substr(0, feq)), std::nullopt};
      if (!valid_name(m.name)) return std::unexpected(std::string(kInvalidDirective));
      if (feq != std::string_view::npos) m.value = std::string(field.substr(feq + 1));
      d.span_fields.push_back(std::move(m));
    }
    if (!d.span && d.span_fields.empty()) return std::unexpected(std::string(kInvalidDirective));
  }
  if (!target.empty()) {
    if (!valid_name(target)) return std::unexpected(std::string(kInvalidDirective));
    d.target = std::string(target);
  } else if (!d.is_dynamic()) {
    return std::unexpected(std::string(kInvalidDirective));
  }
  return d;
}

EnvFilter EnvFilter::parse(std::string_view text, const ErrorSink& on_error) {
  EnvFilter filter;
  while (true) {
    auto comma = text.find(',');
    std::string_view piece = text.substr(0, comma);
    if (!piece.empty()) {
      auto d = parse_directive(piece);
      if (d) {
        filter.add_directive(std::move(*d));
      } else if (on_error) {
        on_error(piece, d.error());
      }
    }
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  return filter;
}

void EnvFilter::add_directive(Directive directive) {
  auto same = std::find_if(directives_.begin(), directives_.end(),
                           [&](const Directive& d) { return d.same_as(directive); });
  if (same != directives_.end()) {
    same->level = directive.level;
  } else {
    auto pos = std::find_if(directives_.begin(), directives_.end(),
                            [&](const Directive& d) { return directive.more_specific_than(d); });
    directives_.insert(pos, std::move(directive));
  }
  has_dynamic_ = false;
  max_level_ = LevelFilter::Off;
  for (const auto& d : directives_) {
    has_dynamic_ = has_dynamic_ || d.is_dynamic();
    max_level_ = std::max(max_level_, d.level);
  }
}

LevelFilter EnvFilter::static_level(std::string_view target) const {
  for (const auto& d : directives_) {
    if (!d.is_dynamic() && d.covers(target)) return d.level;
  }
  return LevelFilter::Off;
}

bool EnvFilter::dynamic_admits(LogLevel level, std::string_view target,
                               const SpanData* innermost) const {
  if (!has_dynamic_ || innermost == nullptr) return false;
  for (const auto& d : directives_) {
    if (!d.is_dynamic() || !d.covers(target)) continue;
    for (const SpanData* s = innermost; s != nullptr; s = s->parent()) {
      if (span_matches(d, *s)) return vantrell::admits(d.level, level);
    }
  }
  return false;
}

bool EnvFilter::admits(LogLevel level, std::string_view target, const SpanData* innermost) const {
  return vantrell::admits(static_level(target), level) || dynamic_admits(level, target, innermost);
}

std::string EnvFilter::to_string() const {
  std::string out;
  for (const auto& d : directives_) {
    if (!out.empty()) out += ',';
    out += d.to_string();
  }
  return out;
}

std::string filter_parse_note(std::string_view piece, std::string_view reason) {
  return fmt::format("ignoring `{}`: {}", piece, reason);
}

}  // namespace vantrell::log

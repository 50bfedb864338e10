#pragma once
// Directive filter: comma-separated directives, each a level ("debug"), a target and a level
// ("okx=debug"), or a target alone (every level). A directive covers every event whose target
// begins with its target text; the one with the longest target decides, a directive without
// target counts as the shortest, and an event that no directive covers is dropped.
// A directive may also name a span and span fields ("okx[ws{symbol=BTCUSDT}]=trace"); such a
// directive further admits events that lie inside a matching span.
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/log/level.h"

namespace vantrell::log {

class SpanData;

struct SpanFieldMatch {
  std::string name;
  std::optional<std::string> value;  // absent: the span only needs to have the field
  bool operator==(const SpanFieldMatch&) const = default;
};

struct Directive {
  std::optional<std::string> target;  // absent: covers every target
  std::optional<std::string> span;
  std::vector<SpanFieldMatch> span_fields;
  LevelFilter level = LevelFilter::Trace;

  bool is_dynamic() const { return span.has_value() || !span_fields.empty(); }
  bool covers(std::string_view event_target) const;
  // Same target and qualifiers, whatever the level.
  bool same_as(const Directive& other) const;
  // True when this directive is more specific than the other (sorted first).
  bool more_specific_than(const Directive& other) const;
  std::string to_string() const;
};

std::expected<Directive, std::string> parse_directive(std::string_view text);

class EnvFilter {
 public:
  using ErrorSink = std::function<void(std::string_view piece, std::string_view reason)>;

  EnvFilter() = default;

  // Splits at every comma, drops empty pieces and parses each; a piece that does not parse is
  // handed to on_error and skipped.
  static EnvFilter parse(std::string_view text, const ErrorSink& on_error = {});

  // Inserts at its place by specificity; replaces a directive that is the same.
  void add_directive(Directive directive);

  const std::vector<Directive>& directives() const { return directives_; }
  bool empty() const { return directives_.empty(); }
  bool has_dynamic() const { return has_dynamic_; }
  // The most verbose level any directive admits.
  LevelFilter max_level() const { return max_level_; }

  // The level of the longest static directive covering the target; Off when none does.
  LevelFilter static_level(std::string_view target) const;
  // Whether a span-qualified directive admits an event inside the given span chain.
  bool dynamic_admits(LogLevel level, std::string_view target, const SpanData* innermost) const;
  bool admits(LogLevel level, std::string_view target, const SpanData* innermost) const;

  std::string to_string() const;

 private:
  std::vector<Directive> directives_;
  bool has_dynamic_ = false;
  LevelFilter max_level_ = LevelFilter::Off;
};

// The note written for a piece that does not parse: "ignoring `okx=loud`: invalid filter
// directive".
std::string filter_parse_note(std::string_view piece, std::string_view reason);

}  // namespace vantrell::log

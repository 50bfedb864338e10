#include "exchanges/bybit/records/codecs.h"

#include <charconv>
#include <expected>

#include "base/serde/deserializer.h"
#include "base/serde/error.h"
#include "base/serde/serializer.h"

namespace vantrell::exchanges::bybit::records {

namespace {

using serde::Tok;
using Unexpected = std::unexpected<SerdeError>;

constexpr std::string_view kNotMillis = "Expected string with numeric milliseconds";
constexpr std::string_view kOutOfRange = "Invalid timestamp (milliseconds)";

serde::Status millis_token(const serde::Token& t, DateTime& out) {
  if (t.tok != Tok::Str) return Unexpected(SerdeError::invalid_type(serde::describe(t), "a string"));
  std::string error;
  auto d = millis_from_text(t.s, &error);
  if (!d) return Unexpected(SerdeError(error));
  out = *d;
  return {};
}

}  // namespace

std::optional<DateTime> millis_from_text(std::string_view text, std::string* error) {
  std::string_view digits = text;
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  std::int64_t count = 0;
  const char* end = digits.data() + digits.size();
  auto [ptr, ec] = std::from_chars(digits.data(), end, count);
  if (digits.empty() || ec != std::errc() || ptr != end ||
      (text.size() > 1 && text[0] == '+' && text[1] == '-')) {
    if (error) *error = std::string(kNotMillis);
    return std::nullopt;
  }
  auto d = DateTime::from_timestamp_millis(count);
  if (!d && error) *error = std::string(kOutOfRange);
  return d;
}

serde::Status MillisText::read_typed(serde::Deserializer&, const serde::Token& t,
                                     DateTime& out) const {
  return millis_token(t, out);
}

void MillisText::write_typed(serde::Serializer& s, const DateTime& v) const {
  s.string(std::to_string(v.timestamp_millis()));
}

serde::Status OptionalMillisText::read_typed(serde::Deserializer&, const serde::Token& t,
                                             std::optional<DateTime>& out) const {
  if (t.tok == Tok::Str && t.s.empty()) {
    out.reset();
    return {};
  }
  DateTime d;
  if (auto st = millis_token(t, d); !st) return st;
  out = d;
  return {};
}

void OptionalMillisText::write_typed(serde::Serializer& s,
                                     const std::optional<DateTime>& v) const {
  s.string(v ? std::to_string(v->timestamp_millis()) : std::string());
}

serde::Status OptionalSide::read_typed(serde::Deserializer&, const serde::Token& t,
                                       std::optional<Side>& out) const {
  if (t.tok != Tok::Str) return Unexpected(SerdeError::invalid_type(serde::describe(t), "a string"));
  if (t.s.empty()) {
    out.reset();
  } else if (t.s == "Buy") {
    out = Side::Buy;
  } else if (t.s == "Sell") {
    out = Side::Sell;
  } else {
    static const std::string kNames[] = {"Buy", "Sell"};
    return Unexpected(SerdeError::unknown_variant(t.s, kNames));
  }
  return {};
}

void OptionalSide::write_typed(serde::Serializer& s, const std::optional<Side>& v) const {
  s.string(!v ? "" : (*v == Side::Buy ? "Buy" : "Sell"));
}

serde::Status NonEmptyText::read_typed(serde::Deserializer&, const serde::Token& t,
                                       std::optional<std::string>& out) const {
  if (t.tok == Tok::Null) {
    out.reset();
    return {};
  }
  if (t.tok != Tok::Str) return Unexpected(SerdeError::invalid_type(serde::describe(t), "a string"));
  if (t.s.empty()) {
    out.reset();
  } else {
    out = std::string(t.s);
  }
  return {};
}

void NonEmptyText::write_typed(serde::Serializer& s, const std::optional<std::string>& v) const {
  if (v) {
    s.string(*v);
  } else {
    s.null();
  }
}

}  // namespace vantrell::exchanges::bybit::records

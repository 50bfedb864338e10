#include "core/storage/settings/config/general.h"

#include <charconv>

#include "base/serde/error.h"
#include "base/time/parse.h"

namespace vantrell::core::storage::settings::config {

std::uint32_t tf_alarm_minutes(TfAlarmInterval interval) {
  switch (interval) {
    case TfAlarmInterval::M15:
      return 15;
    case TfAlarmInterval::M30:
      return 30;
    case TfAlarmInterval::H1:
      return 60;
    case TfAlarmInterval::H4:
      return 240;
  }
  return 60;
}

serde::Status TimezoneText::read_typed(serde::Deserializer&, const serde::Token& t,
                                       FixedOffset& out) const {
  if (t.tok != serde::Tok::Str && t.tok != serde::Tok::Bytes) {
    return std::unexpected(SerdeError::invalid_type(serde::describe(t), "a string"));
  }
  auto offset = parse_fixed_offset(t.s);
  if (!offset) return std::unexpected(SerdeError::custom(std::string(to_string(offset.error()))));
  out = *offset;
  return {};
}

void TimezoneText::write_typed(serde::Serializer& s, const FixedOffset& value) const {
  s.string(value.to_string());
}

namespace {

bool is_blank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
  return s;
}

// An unsigned 8-bit decimal number, a leading '+' allowed.
std::optional<std::uint8_t> parse_u8(std::string_view s) {
  if (s.starts_with('+')) s.remove_prefix(1);
  if (s.empty()) return std::nullopt;
  unsigned value = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (ec != std::errc{} || end != s.data() + s.size() || value > 255) return std::nullopt;
  return static_cast<std::uint8_t>(value);
}

}  // namespace

std::optional<std::pair<std::uint8_t, std::uint8_t>> parse_alarm_time(std::string_view text) {
  text = trim(text);
  auto colon = text.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  auto hour = parse_u8(text.substr(0, colon));
  auto minute = parse_u8(text.substr(colon + 1));
  if (!hour || !minute || *hour > 23 || *minute > 59) return std::nullopt;
  return std::pair{*hour, *minute};
}

}  // namespace vantrell::core::storage::settings::config

// Codecs of integers given as text, UUIDs, spans and instants stored as integers, theme
// colours, and the further decimal reading rules.
#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <limits>

#include "base/serde/codecs/blanks.h"
#include "base/serde/codecs/decimal.h"
#include "base/serde/codecs/duration.h"
#include "base/serde/codecs/hex_color.h"
#include "base/serde/codecs/integer.h"
#include "base/serde/codecs/json_value.h"
#include "base/serde/codecs/uuid.h"
#include "base/serde/content.h"

namespace vantrell {

namespace serde {

namespace {

using Unexpected = std::unexpected<SerdeError>;

constexpr std::string_view kFixedPoint = "a Decimal type representing a fixed-point number";

Status decimal_error(DecimalError e) {
  return Unexpected(SerdeError(std::string(to_string(e))));
}

// The integer value of an integer token, when it fits an i64.
std::optional<std::int64_t> token_i64(const Token& t) {
  if (t.tok == Tok::Int) return t.i;
  if (t.tok == Tok::UInt &&
      t.u <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
    return static_cast<std::int64_t>(t.u);
  }
  return std::nullopt;
}

// Length of the Unicode blank (White_Space) that starts `s`, or 0.
std::size_t blank_prefix(std::string_view s) {
  if (s.empty()) return 0;
  auto c = static_cast<unsigned char>(s[0]);
  if (c == ' ' || (c >= 0x09 && c <= 0x0d)) return 1;
  if (s.size() >= 2 && c == 0xc2) {
    auto d = static_cast<unsigned char>(s[1]);
    if (d == 0x85 || d == 0xa0) return 2;
  }
  if (s.size() >= 3) {
    auto d = static_cast<unsigned char>(s[1]);
    auto e = static_cast<unsigned char>(s[2]);
    if (c == 0xe1 && d == 0x9a && e == 0x80) return 3;  // U+1680
    if (c == 0xe2 && d == 0x80 && (e <= 0x8a || e == 0xa8 || e == 0xa9 || e == 0xaf)) {
      return 3;  // U+2000..U+200A, U+2028, U+2029, U+202F
    }
    if (c == 0xe2 && d == 0x81 && e == 0x9f) return 3;  // U+205F
    if (c == 0xe3 && d == 0x80 && e == 0x80) return 3;  // U+3000
  }
  return 0;
}

// Length of the Unicode blank that ends `s`, or 0.
std::size_t blank_suffix(std::string_view s) {
  for (std::size_t n = 1; n <= 3 && n <= s.size(); ++n) {
    std::string_view tail = s.substr(s.size() - n);
    if (blank_prefix(tail) == n) return n;
  }
  return 0;
}

}  // namespace

std::string_view trim_unicode_blanks(std::string_view s) {
  while (std::size_t n = blank_prefix(s)) s.remove_prefix(n);
  while (std::size_t n = blank_suffix(s)) s.remove_suffix(n);
  return s;
}

namespace {

std::optional<Decimal> lenient_text(std::string_view text) {
  text = trim_unicode_blanks(text);
  if (auto d = Decimal::from_str(text)) return *d;
  if (text.find_first_of("eE") != std::string_view::npos) {
    if (auto d = Decimal::from_scientific(text)) return *d;
  }
  return std::nullopt;
}

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

// --- decimals -----------------------------------------------------------------------------

Status DecimalNumberOrString::read_typed(Deserializer&, const Token& t, Decimal& out) const {
  switch (t.tok) {
    case Tok::Str: {
      auto d = Decimal::parse(t.s);
      if (!d) return decimal_error(d.error());
      out = *d;
      return {};
    }
    case Tok::Int:
      out = Decimal(t.i);
      return {};
    case Tok::UInt:
      out = Decimal(t.u);
      return {};
    case Tok::Float: {
      auto d = Decimal::from_f64(t.f);
      if (!d) return decimal_error(d.error());
      out = *d;
      return {};
    }
    default:
      return Unexpected(SerdeError::invalid_type(describe(t), "decimal as number or string"));
  }
}

void DecimalNumberOrString::write_typed(Serializer& s, const Decimal& v) const {
  s.string(v.to_string());
}

Status DecimalStrict::read_typed(Deserializer&, const Token& t, Decimal& out) const {
  switch (t.tok) {
    case Tok::Str: {
      auto d = Decimal::parse(t.s);
      if (!d) return Unexpected(SerdeError::invalid_value(found::string(t.s), kFixedPoint));
      out = *d;
      return {};
    }
    case Tok::Int:
      out = Decimal(t.i);
      return {};
    case Tok::UInt:
      out = Decimal(t.u);
      return {};
    case Tok::Float: {
      std::optional<Decimal> d;
      if (std::isfinite(t.f)) {
        if (auto p = Decimal::from_f64_plain(t.f)) d = *p;
      }
      if (!d) return Unexpected(SerdeError::invalid_value(describe(t), kFixedPoint));
      out = *d;
      return {};
    }
    default:
      return Unexpected(SerdeError::invalid_type(describe(t), kFixedPoint));
  }
}

void DecimalStrict::write_typed(Serializer& s, const Decimal& v) const {
  s.string(v.to_string());
}

Status DecimalOrZero::read_typed(Deserializer& de, const Token& t, Decimal& out) const {
  out = Decimal::zero();
  switch (t.tok) {
    case Tok::Str:
      if (auto d = lenient_text(t.s)) out = *d;
      return {};
    case Tok::Int:
      out = Decimal(t.i);
      return {};
    case Tok::UInt:
      out = Decimal(t.u);
      return {};
    case Tok::Float: {
      if (!std::isfinite(t.f)) return {};
      char buf[64];
      auto r = std::to_chars(buf, buf + sizeof buf, t.f);
      if (auto d = lenient_text(std::string_view(buf, r.ptr))) {
        out = *d;
      } else if (auto e = Decimal::from_f64_exact(t.f)) {
        out = *e;
      }
      return {};
    }
    case Tok::SeqBegin:
    case Tok::MapBegin:
      return de.skip(t);
    default:
      return {};
  }
}

void DecimalOrZero::write_typed(Serializer& s, const Decimal& v) const {
  s.string(v.to_string());
}

// --- integers as text -----------------------------------------------------------------------

std::expected<std::int64_t, std::string> parse_i64_text(std::string_view text) {
  if (text.empty()) return std::unexpected("cannot parse integer from empty string");
  bool negative = false;
  std::string_view digits = text;
  if (digits[0] == '+' || digits[0] == '-') {
    negative = digits[0] == '-';
    digits.remove_prefix(1);
  }
  if (digits.empty()) return std::unexpected("invalid digit found in string");
  std::uint64_t limit = negative ? std::uint64_t{1} << 63 : (std::uint64_t{1} << 63) - 1;
  std::uint64_t v = 0;
  bool overflow = false;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::unexpected("invalid digit found in string");
    if (overflow) continue;
    auto d = static_cast<std::uint64_t>(c - '0');
    if (v > (limit - d) / 10) {
      overflow = true;
      continue;
    }
    v = v * 10 + d;
  }
  if (overflow) {
    return std::unexpected(negative ? "number too small to fit in target type"
                                    : "number too large to fit in target type");
  }
  if (negative)
    return v == (std::uint64_t{1} << 63) ? std::numeric_limits<std::int64_t>::min()
                                         : -static_cast<std::int64_t>(v);
  return static_cast<std::int64_t>(v);
}

namespace {
Status from_text(std::string_view text, std::int64_t& out) {
  auto v = parse_i64_text(text);
  if (!v) return Unexpected(SerdeError(v.error()));
  out = *v;
  return {};
}

Status from_integer(const Token& t, std::int64_t& out) {
  auto v = token_i64(t);
  if (!v) return Unexpected(SerdeError::invalid_value(describe(t), "i64"));
  out = *v;
  return {};
}
}  // namespace

Status I64NumberOrString::read_typed(Deserializer&, const Token& t, std::int64_t& out) const {
  if (t.tok == Tok::Str) return from_text(t.s, out);
  if (t.tok == Tok::Int || t.tok == Tok::UInt) return from_integer(t, out);
  return Unexpected(SerdeError::invalid_type(describe(t), "i64 as number or string"));
}

void I64NumberOrString::write_typed(Serializer& s, const std::int64_t& v) const {
  s.integer(v, 64);
}

Status I64StringOrNumber::read_typed(Deserializer&, const Token& t, std::int64_t& out) const {
  if (t.tok == Tok::Str) return from_text(t.s, out);
  if (t.tok == Tok::Int || t.tok == Tok::UInt) return from_integer(t, out);
  if (t.tok == Tok::Float) return Unexpected(SerdeError::invalid_type(describe(t), "i64"));
  return Unexpected(SerdeError("expected string or number"));
}

void I64StringOrNumber::write_typed(Serializer& s, const std::int64_t& v) const {
  s.integer(v, 64);
}

Status I64Text::read_typed(Deserializer&, const Token& t, std::int64_t& out) const {
  if (t.tok != Tok::Str) return Unexpected(SerdeError("expected string"));
  return from_text(t.s, out);
}

void I64Text::write_typed(Serializer& s, const std::int64_t& v) const {
  s.string(std::to_string(v));
}

// --- UUID -------------------------------------------------------------------------------------

Status UuidText::read_typed(Deserializer&, const Token& t, Uuid& out) const {
  if (t.tok != Tok::Str && t.tok != Tok::Bytes) {
    return Unexpected(SerdeError::invalid_type(describe(t), "a UUID string"));
  }
  if (t.tok == Tok::Bytes && utf8_error(t.s)) {
    return Unexpected(SerdeError::invalid_value(found::kBytes, "a UUID string"));
  }
  auto u = Uuid::parse(t.s);
  if (!u)
    return Unexpected(SerdeError(fmt::format("UUID parsing failed: {}", u.error().to_string())));
  out = *u;
  return {};
}

void UuidText::write_typed(Serializer& s, const Uuid& v) const {
  s.string(v.to_string());
}

// --- spans and instants -------------------------------------------------------------------------

namespace {
Status integer_i64(const Token& t, std::int64_t& out) {
  if (t.tok != Tok::Int && t.tok != Tok::UInt)
    return Unexpected(SerdeError::invalid_type(describe(t), "i64"));
  return from_integer(t, out);
}
}  // namespace

Status DurationDays::read_typed(Deserializer&, const Token& t, TimeDelta& out) const {
  std::int64_t days = 0;
  if (auto st = integer_i64(t, days); !st) return st;
  auto d = TimeDelta::try_days(days);
  if (!d)
    return Unexpected(
        SerdeError::invalid_value(describe(t), "a number of days within the span range"));
  out = *d;
  return {};
}

void DurationDays::write_typed(Serializer& s, const TimeDelta& v) const {
  s.integer(v.num_days(), 64);
}

Status DurationMillis::read_typed(Deserializer&, const Token& t, TimeDelta& out) const {
  std::int64_t ms = 0;
  if (auto st = integer_i64(t, ms); !st) return st;
  if (ms == std::numeric_limits<std::int64_t>::min()) {
    return Unexpected(SerdeError::invalid_value(describe(t), "milliseconds within the span range"));
  }
  out = TimeDelta::milliseconds(ms);
  return {};
}

void DurationMillis::write_typed(Serializer& s, const TimeDelta& v) const {
  s.integer(v.num_milliseconds(), 64);
}

Status UnixSeconds::read_typed(Deserializer&, const Token& t, DateTime& out) const {
  std::int64_t secs = 0;
  if (auto st = integer_i64(t, secs); !st) return st;
  auto d = DateTime::from_timestamp(secs);
  if (!d)
    return Unexpected(SerdeError::invalid_value(describe(t), "Unix seconds within the date range"));
  out = *d;
  return {};
}

void UnixSeconds::write_typed(Serializer& s, const DateTime& v) const {
  s.integer(v.timestamp(), 64);
}

// --- colours
// --------------------------------------------------------------------------------------

Status HexColorText::read_typed(Deserializer& de, const Token& first, HexColor& out) const {
  Token t = first;
  const bool wrapped = first.tok == Tok::SeqBegin;
  if (wrapped) {
    // The colour as a one-field record around its text: RON's ("#RRGGBB").
    auto inner = de.next(nullptr);
    if (!inner) return Unexpected(inner.error());
    if (inner->tok == Tok::End) {
      return Unexpected(SerdeError::invalid_length(0, "tuple struct HexColor with 1 element"));
    }
    t = *inner;
  }
  if (t.tok == Tok::Bytes) {
    if (utf8_error(t.s)) return Unexpected(SerdeError::invalid_value(found::kBytes, "a string"));
  } else if (t.tok != Tok::Str) {
    return Unexpected(SerdeError::invalid_type(describe(t), "a string"));
  }
  out = parse_hex_color(t.s);
  if (wrapped) {
    auto end = de.next(nullptr);
    if (!end) return Unexpected(end.error());
    if (end->tok != Tok::End) return Unexpected(de.excess_elements(first.len, 1));
  }
  return {};
}

void HexColorText::write_typed(Serializer& s, const HexColor& v) const {
  // A one-field wrapper around its text, as it reads: RON writes ("#RRGGBB"), the other
  // formats the bare text.
  static const TypeDesc wrapper = [] {
    TypeDesc d;
    d.kind = Kind::Record;
    d.shape = Shape::Newtype;
    d.name = "HexColor";
    return d;
  }();
  s.newtype_begin(wrapper);
  s.string(hex_color_to_string(v));
  s.newtype_end();
}

}  // namespace serde

HexColor parse_hex_color(std::string_view text) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return {};
  }
  if (!text.empty() && text[0] == '#') text.remove_prefix(1);
  std::size_t n = text.size();
  if (n != 3 && n != 4 && n != 6 && n != 8) return {};
  int v[8];
  for (std::size_t i = 0; i < n; ++i) {
    v[i] = serde::hex_digit(text[i]);
    if (v[i] < 0) return {};
  }
  float ch[4] = {0, 0, 0, 255};
  bool pairs = n >= 6;
  std::size_t count = pairs ? n / 2 : n;
  for (std::size_t i = 0; i < count; ++i) {
    ch[i] = static_cast<float>(pairs ? v[2 * i] * 16 + v[2 * i + 1] : v[i] * 17);
  }
  return HexColor{ch[0] / 255.0f, ch[1] / 255.0f, ch[2] / 255.0f, ch[3] / 255.0f};
}

std::string hex_color_to_string(const HexColor& color) {
  auto byte = [](float c) -> int {
    if (std::isnan(c)) return 0;
    double v = std::round(static_cast<double>(c) * 255.0);  // halves away from zero
    if (v < 0) return 0;
    if (v > 255) return 255;
    return static_cast<int>(v);
  };
  int a = byte(color.a);
  if (a == 255)
    return fmt::format("#{:02X}{:02X}{:02X}", byte(color.r), byte(color.g), byte(color.b));
  return fmt::format("#{:02X}{:02X}{:02X}{:02X}", byte(color.r), byte(color.g), byte(color.b), a);
}

const serde::Codec& serde_codec(const Uuid*) {
  static const serde::UuidText codec;
  return codec;
}

const serde::Codec& serde_codec(const HexColor*) {
  static const serde::HexColorText codec;
  return codec;
}

}  // namespace vantrell

// --- any JSON value ---------------------------------------------------------------------------

namespace vantrell::serde {

namespace {

constexpr std::size_t kJsonValueDepth = 128;

std::expected<JsonValue, SerdeError> any_value(Deserializer& de, const Token& t,
                                               std::size_t depth) {
  switch (t.tok) {
    case Tok::Null:
    case Tok::Unit:
      return JsonValue::null();
    case Tok::Bool:
      return JsonValue::boolean(t.b);
    case Tok::Int:
      return JsonValue::integer(t.i);
    case Tok::UInt:
      return JsonValue::unsigned_integer(t.u);
    case Tok::Float:
      return JsonValue::floating(t.f);
    case Tok::Str:
      return JsonValue::string(std::string(t.s));
    case Tok::Bytes: {
      std::vector<JsonValue> items;
      for (unsigned char b : t.s) items.push_back(JsonValue::unsigned_integer(b));
      return JsonValue::array(std::move(items));
    }
    case Tok::SeqBegin:
    case Tok::MapBegin: {
      if (depth >= kJsonValueDepth) return std::unexpected(SerdeError("recursion limit exceeded"));
      bool is_map = t.tok == Tok::MapBegin;
      std::vector<JsonValue> items;
      std::vector<std::pair<std::string, JsonValue>> members;
      for (;;) {
        auto k = de.next(nullptr);
        if (!k) return std::unexpected(k.error());
        if (k->tok == Tok::End) break;
        if (!is_map) {
          auto v = any_value(de, *k, depth + 1);
          if (!v) return v;
          items.push_back(std::move(*v));
          continue;
        }
        std::string key;
        if (k->tok == Tok::Str) {
          key = std::string(k->s);
        } else if (k->tok == Tok::Int) {
          key = std::to_string(k->i);
        } else if (k->tok == Tok::UInt) {
          key = std::to_string(k->u);
        } else {
          return std::unexpected(SerdeError::invalid_type(describe(*k), "a string key"));
        }
        auto vt = de.next(nullptr);
        if (!vt) return std::unexpected(vt.error());
        auto v = any_value(de, *vt, depth + 1);
        if (!v) return v;
        members.emplace_back(std::move(key), std::move(*v));
      }
      return is_map ? JsonValue::object(std::move(members)) : JsonValue::array(std::move(items));
    }
    case Tok::End:
      break;
  }
  return std::unexpected(SerdeError::invalid_type(describe(t), "any valid JSON value"));
}

void write_any(Serializer& s, const JsonValue& v) {
  switch (v.type()) {
    case JsonValue::Type::Null:
      s.null();
      return;
    case JsonValue::Type::Bool:
      s.boolean(v.as_bool());
      return;
    case JsonValue::Type::Int:
      s.integer(v.as_int(), 64);
      return;
    case JsonValue::Type::UInt:
      s.unsigned_integer(v.as_uint(), 64);
      return;
    case JsonValue::Type::Float:
      s.floating(v.as_double(), 64);
      return;
    case JsonValue::Type::String:
      s.string(v.as_string());
      return;
    case JsonValue::Type::Array:
      s.seq_begin(v.size(), SeqKind::Seq);
      for (const auto& item : v.items()) {
        s.element();
        write_any(s, item);
      }
      s.seq_end();
      return;
    case JsonValue::Type::Object:
      s.map_begin(v.size());
      for (std::size_t i = 0; i < v.size(); ++i) {
        s.key();
        s.string(v.keys()[i]);
        s.value();
        write_any(s, v.items()[i]);
      }
      s.map_end();
      return;
  }
}

}  // namespace

std::string describe_json(const JsonValue& v) {
  switch (v.type()) {
    case JsonValue::Type::Null:
      return std::string(found::kNull);
    case JsonValue::Type::Bool:
      return found::boolean(v.as_bool());
    case JsonValue::Type::Int:
      return found::signed_integer(v.as_int());
    case JsonValue::Type::UInt:
      return found::unsigned_integer(v.as_uint());
    case JsonValue::Type::Float:
      return found::floating(v.as_double());
    case JsonValue::Type::String:
      return found::string(v.as_string());
    case JsonValue::Type::Array:
      return std::string(found::kSequence);
    case JsonValue::Type::Object:
      return std::string(found::kMap);
  }
  return "value";
}

Status AnyJsonValue::read_typed(Deserializer& de, const Token& t, JsonValue& out) const {
  auto v = any_value(de, t, 0);
  if (!v) return std::unexpected(v.error());
  out = std::move(*v);
  return {};
}

void AnyJsonValue::write_typed(Serializer& s, const JsonValue& v) const {
  write_any(s, v);
}

}  // namespace vantrell::serde

namespace vantrell {
const serde::Codec& serde_codec(const JsonValue*) {
  static const serde::AnyJsonValue codec;
  return codec;
}
}  // namespace vantrell

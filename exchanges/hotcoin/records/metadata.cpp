#include "exchanges/hotcoin/records/metadata.h"

#include <charconv>
#include <cmath>

#include "base/serde/codecs/blanks.h"
#include "base/serde/serde.h"

namespace vantrell::exchanges::hotcoin::records {

namespace {

using serde::Tok;

}  // namespace

// A float's text is its shortest round-trip digits, written plainly while the decimal
// exponent lies in -5..15 (an integral value with ".0") and in scientific notation beyond;
// only the plain form reads as a decimal.
std::optional<Decimal> lenient_float(double value) {
  if (!std::isfinite(value)) return std::nullopt;
  char buf[64];
  auto sci = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
  std::string_view text(buf, sci.ptr);
  auto e = text.find('e');
  int exponent = 0;
  std::from_chars(text.data() + e + 1 + (text[e + 1] == '+'), text.data() + text.size(), exponent);
  if (exponent < -5 || exponent > 15) return std::nullopt;
  auto fixed = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
  std::string plain(buf, fixed.ptr);
  if (plain.find('.') == std::string::npos) plain += ".0";
  return lenient_decimal_text(plain);
}

std::optional<Decimal> lenient_decimal_text(std::string_view text) {
  auto d = Decimal::from_str(serde::trim_unicode_blanks(text));
  if (!d) return std::nullopt;
  return *d;
}

serde::Status LenientDecimal::read_typed(serde::Deserializer& de, const serde::Token& t,
                                         std::optional<Decimal>& out) const {
  out.reset();
  switch (t.tok) {
    case Tok::Str:
      out = lenient_decimal_text(t.s);
      return {};
    case Tok::Int:
      out = Decimal(t.i);
      return {};
    case Tok::UInt:
      out = Decimal(t.u);
      return {};
    case Tok::Float:
      out = lenient_float(t.f);
      return {};
    case Tok::SeqBegin:
    case Tok::MapBegin:
      return de.skip(t);  // read whole, so malformed JSON still fails
    default:
      return {};
  }
}

void LenientDecimal::write_typed(serde::Serializer& s, const std::optional<Decimal>& v) const {
  if (v) {
    s.string(v->to_string());
  } else {
    s.null();
  }
}

std::expected<std::vector<Contract>, SerdeError> deserialize_hotcoin_contracts(
    std::string_view json) {
  return from_json<std::vector<Contract>>(json);
}

std::expected<std::vector<Symbol>, SerdeError> deserialize_hotcoin_symbols(std::string_view json) {
  return from_json<std::vector<Symbol>>(json);
}

namespace {
struct LenientValue {
  std::optional<Decimal> value;
};
BOOST_DESCRIBE_STRUCT(LenientValue, (), (value))
void serde_record(serde::RecordBuilder<LenientValue>& r) {
  r.name("LenientValue").shape(serde::Shape::Newtype);
  r.field(&LenientValue::value).codec<LenientDecimal>();
}
}  // namespace

std::expected<std::optional<Decimal>, SerdeError> deserialize_lenient_decimal(
    std::string_view json) {
  auto v = from_json<LenientValue>(json);
  if (!v) return std::unexpected(v.error());
  return v->value;
}

}  // namespace vantrell::exchanges::hotcoin::records

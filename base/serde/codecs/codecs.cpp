#include "base/serde/codecs/date_time.h"
#include "base/serde/codecs/decimal.h"
#include "base/time/format.h"
#include "base/time/parse.h"

namespace vantrell {

namespace serde {

namespace {

constexpr std::string_view kDecimalExpecting = "a Decimal type representing a fixed-point number";

Status decimal_error(DecimalError e) { return std::unexpected(SerdeError(std::string(to_string(e)))); }

// The text form written from the stack (stores write millions of them).
void write_text(Serializer& s, const Decimal& v) {
  char buf[Decimal::kMaxTextLen];
  s.string(std::string_view(buf, v.write(buf)));
}

Status from_text(std::string_view text, Decimal& out) {
  auto d = Decimal::parse(text);
  if (!d) return decimal_error(d.error());
  out = *d;
  return {};
}

}  // namespace

Status DecimalTextOrNumber::read_typed(Deserializer&, const Token& t, Decimal& out) const {
  switch (t.tok) {
    case Tok::Str: return from_text(t.s, out);
    case Tok::Int: out = Decimal(t.i); return {};
    case Tok::UInt: out = Decimal(t.u); return {};
    case Tok::Float: {
      auto d = Decimal::from_f64(t.f);
      if (!d) return decimal_error(d.error());
      out = *d;
      return {};
    }
    default: return std::unexpected(SerdeError::invalid_type(describe(t), kDecimalExpecting));
  }
}

void DecimalTextOrNumber::write_typed(Serializer& s, const Decimal& v) const { write_text(s, v); }

Status DecimalTextOrZero::read_typed(Deserializer&, const Token& t, Decimal& out) const {
  if (t.tok != Tok::Str) return std::unexpected(SerdeError::invalid_type(describe(t), "a string"));
  if (t.s.empty()) {
    out = Decimal::zero();
    return {};
  }
  return from_text(t.s, out);
}

void DecimalTextOrZero::write_typed(Serializer& s, const Decimal& v) const { write_text(s, v); }

Status DecimalTextStrict::read_typed(Deserializer&, const Token& t, Decimal& out) const {
  if (t.tok != Tok::Str) return std::unexpected(SerdeError::invalid_type(describe(t), "a string"));
  return from_text(t.s, out);
}

void DecimalTextStrict::write_typed(Serializer& s, const Decimal& v) const { write_text(s, v); }

Status OptionalDecimalText::read_typed(Deserializer&, const Token& t, std::optional<Decimal>& out) const {
  if (t.tok == Tok::Null || t.tok == Tok::Unit || (t.tok == Tok::Str && t.s.empty())) {
    out.reset();
    return {};
  }
  if (t.tok != Tok::Str) return std::unexpected(SerdeError::invalid_type(describe(t), "a string"));
  Decimal d;
  if (auto st = from_text(t.s, d); !st) return st;
  out = d;
  return {};
}

void OptionalDecimalText::write_typed(Serializer& s, const std::optional<Decimal>& v) const {
  if (v) {
    write_text(s, *v);
  } else {
    s.null();
  }
}

Status Rfc3339::read_typed(Deserializer&, const Token& t, DateTime& out) const {
  if (t.tok != Tok::Str) return std::unexpected(SerdeError::invalid_type(describe(t), "an RFC 3339 formatted date and time string"));
  auto d = parse_rfc3339(t.s);
  if (!d) return std::unexpected(SerdeError(std::string(to_string(d.error()))));
  out = *d;
  return {};
}

void Rfc3339::write_typed(Serializer& s, const DateTime& v) const {
  // One buffer per thread: no allocation per instant written.
  thread_local std::string text;
  text.clear();
  append_rfc3339(text, v, SecondsFormat::AutoSi, true);
  s.string(text);
}

}  // namespace serde

const serde::Codec& serde_codec(const Decimal*) {
  static const serde::DecimalTextOrNumber codec;
  return codec;
}

const serde::Codec& serde_codec(const DateTime*) {
  static const serde::Rfc3339 codec;
  return codec;
}

}  // namespace vantrell

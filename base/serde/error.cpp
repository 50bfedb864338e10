#include "base/serde/error.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>

namespace vantrell {

std::string SerdeError::to_string() const {
  if (line_ == 0) return message_;
  return fmt::format("{} at line {} column {}", message_, line_, column_);
}

SerdeError SerdeError::missing_field(std::string_view key) {
  return SerdeError(fmt::format("missing field `{}`", key), MissingField{std::string(key)});
}

SerdeError SerdeError::duplicate_field(std::string_view key) {
  return SerdeError(fmt::format("duplicate field `{}`", key), DuplicateField{std::string(key)});
}

SerdeError SerdeError::invalid_length(std::size_t length, std::string_view expected) {
  return SerdeError(fmt::format("invalid length {}, expected {}", length, expected),
                    InvalidLength{length, std::string(expected)});
}

SerdeError SerdeError::invalid_type(std::string_view found, std::string_view expected) {
  return SerdeError(fmt::format("invalid type: {}, expected {}", found, expected),
                    InvalidType{std::string(found), std::string(expected)});
}

SerdeError SerdeError::invalid_value(std::string_view found, std::string_view expected) {
  return SerdeError(fmt::format("invalid value: {}, expected {}", found, expected),
                    InvalidValue{std::string(found), std::string(expected)});
}

SerdeError SerdeError::unknown_variant(std::string_view name, std::span<const std::string> names) {
  UnknownVariant d{std::string(name), std::vector<std::string>(names.begin(), names.end())};
  if (names.empty()) {
    return SerdeError(fmt::format("unknown variant `{}`, there are no variants", name), std::move(d));
  }
  return SerdeError(fmt::format("unknown variant `{}`, expected {}", name, expected_one_of(names)),
                    std::move(d));
}

std::string expected_one_of(std::span<const std::string> names, std::string_view what) {
  if (names.empty()) return fmt::format("there are no {}", what);
  if (names.size() == 1) return fmt::format("`{}`", names[0]);
  if (names.size() == 2) return fmt::format("`{}` or `{}`", names[0], names[1]);
  std::string out = "one of ";
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i) out += ", ";
    out += '`';
    out += names[i];
    out += '`';
  }
  return out;
}

namespace {
// The shortest text that reads back: plain digits for magnitudes from 1e-5 up to 1e16, else
// "1e300"/"1.5e-7" (no "+", no leading zeros in the exponent); integral values keep ".0".
template <class F>
std::string shortest(F value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  char buf[512];
  F mag = value < 0 ? -value : value;
  bool plain = mag == 0 || (mag >= static_cast<F>(1e-5) && mag < static_cast<F>(1e16));
  auto r = std::to_chars(buf, buf + sizeof buf, value,
                         plain ? std::chars_format::fixed : std::chars_format::scientific);
  std::string s(buf, r.ptr);
  if (!plain) {
    auto e = s.find('e');
    std::string mant = s.substr(0, e);
    std::string exp = s.substr(e + 1);
    bool neg = !exp.empty() && exp[0] == '-';
    if (!exp.empty() && (exp[0] == '+' || exp[0] == '-')) exp.erase(0, 1);
    while (exp.size() > 1 && exp[0] == '0') exp.erase(0, 1);
    return mant + "e" + (neg ? "-" : "") + exp;
  }
  if (s.find('.') == std::string::npos) s += ".0";
  return s;
}

// Every digit, never an exponent, as a float's display shows it ("0.0001", "1e300" in full).
std::string display_float(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  char buf[512];
  auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
  std::string s(buf, r.ptr);
  if (s.find('.') == std::string::npos) s += ".0";
  return s;
}
}  // namespace

std::string shortest_double(double value) { return shortest(value); }
std::string shortest_float(float value) { return shortest(value); }

namespace found {
std::string boolean(bool value) { return value ? "boolean `true`" : "boolean `false`"; }
std::string signed_integer(std::int64_t v) { return fmt::format("integer `{}`", v); }
std::string unsigned_integer(std::uint64_t v) { return fmt::format("integer `{}`", v); }
std::string floating(double v) { return fmt::format("floating point `{}`", display_float(v)); }
std::string string(std::string_view text) {
  std::string out = "string \"";
  for (unsigned char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\0': out += "\\0"; break;
      default:
        if (c < 0x20 || c == 0x7f) {
          out += fmt::format("\\u{{{:x}}}", c);
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  out += '"';
  return out;
}
}  // namespace found

}  // namespace vantrell

#include "base/debug/debug.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <cstdio>

namespace vantrell {
namespace {

constexpr std::string_view kIndent = "    ";

// Decodes one UTF-8 sequence at `i`; returns its length, or 0 when the bytes are not UTF-8.
std::size_t utf8_sequence(std::string_view s, std::size_t i, char32_t& cp) {
  auto b = static_cast<unsigned char>(s[i]);
  std::size_t len;
  if (b < 0x80) {
    cp = b;
    return 1;
  } else if ((b & 0xE0) == 0xC0) {
    len = 2;
    cp = b & 0x1F;
  } else if ((b & 0xF0) == 0xE0) {
    len = 3;
    cp = b & 0x0F;
  } else if ((b & 0xF8) == 0xF0) {
    len = 4;
    cp = b & 0x07;
  } else {
    return 0;
  }
  if (i + len > s.size()) return 0;
  for (std::size_t k = 1; k < len; ++k) {
    auto c = static_cast<unsigned char>(s[i + k]);
    if ((c & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (c & 0x3F);
  }
  // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
  static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return len;
}

void escape_into(std::string& out, std::string_view s, char quote) {
  for (std::size_t i = 0; i < s.size();) {
    char32_t cp = 0;
    std::size_t len = utf8_sequence(s, i, cp);
    if (len == 0) {
      // Not UTF-8: the byte shows as \x.. so nothing is lost.
      fmt::format_to(std::back_inserter(out), "\\x{:02x}", static_cast<unsigned char>(s[i]));
      ++i;
      continue;
    }
    switch (cp) {
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\0':
        out += "\\0";
        break;
      default:
        if (cp == static_cast<char32_t>(quote)) {
          out += '\\';
          out += quote;
        } else if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0)) {
          fmt::format_to(std::back_inserter(out), "\\u{{{:x}}}", static_cast<unsigned>(cp));
        } else {
          out.append(s.substr(i, len));
        }
    }
    i += len;
  }
}

// Shortest round-trip digits, laid out as the debug form wants: a decimal point always
// ("1.0"), exponent form below 1e-4 and from 1e16 on ("1e16", "1.5e-7").
template <class F>
std::string float_text(F v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v < 0 ? "-inf" : "inf";
  char buf[64];
  F a = std::fabs(v);
  if (a != 0 && (a < F(1e-4) || a >= F(1e16))) {
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
    std::string_view s(buf, static_cast<std::size_t>(r.ptr - buf));
    auto e = s.find('e');
    std::string out(s.substr(0, e));
    out += 'e';
    std::string_view exp = s.substr(e + 1);
    if (exp.front() == '+') exp.remove_prefix(1);
    bool neg = false;
    if (exp.front() == '-') {
      neg = true;
      exp.remove_prefix(1);
    }
    while (exp.size() > 1 && exp.front() == '0') exp.remove_prefix(1);
    if (neg) out += '-';
    out += exp;
    return out;
  }
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
  std::string out(buf, r.ptr);
  if (out.find('.') == std::string::npos) out += ".0";
  return out;
}

}  // namespace

void DebugWriter::write(std::string_view text) {
  if (!pretty_) {
    out_->append(text);
    return;
  }
  while (!text.empty()) {
    auto nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    if (!line.empty() && line_start_) {
      for (int i = 0; i < indent_; ++i) out_->append(kIndent);
      line_start_ = false;
    }
    out_->append(line);
    if (nl == std::string_view::npos) break;
    out_->push_back('\n');
    line_start_ = true;
    text.remove_prefix(nl + 1);
  }
}

void DebugWriter::str(std::string_view text) {
  write(debug_quote(text));
}

void DebugWriter::character(char c) {
  std::string s = "'";
  escape_into(s, std::string_view(&c, 1), '\'');
  s += '\'';
  write(s);
}

void DebugWriter::signed_integer(long long v) {
  write(fmt::format("{}", v));
}
void DebugWriter::unsigned_integer(unsigned long long v) {
  write(fmt::format("{}", v));
}
void DebugWriter::floating(double v) {
  write(float_text(v));
}
void DebugWriter::floating(float v) {
  write(float_text(v));
}

void DebugWriter::duration_ns(long double nanoseconds) {
  std::string s;
  if (nanoseconds < 0) {
    s += '-';
    nanoseconds = -nanoseconds;
  }
  auto ns = static_cast<unsigned long long>(std::llround(nanoseconds));
  struct Unit {
    unsigned long long size;
    const char* suffix;
  };
  static constexpr Unit kUnits[] = {
      {1'000'000'000ULL, "s"}, {1'000'000ULL, "ms"}, {1'000ULL, "µs"}, {1ULL, "ns"}};
  for (const auto& u : kUnits) {
    if (ns >= u.size || u.size == 1) {
      s += fmt::format("{}", ns / u.size);
      unsigned long long frac = ns % u.size;
      if (frac != 0) {
        int digits = 0;
        for (auto k = u.size; k > 1; k /= 10) ++digits;
        std::string f = fmt::format("{:0{}}", frac, digits);
        while (!f.empty() && f.back() == '0') f.pop_back();
        s += '.';
        s += f;
      }
      s += u.suffix;
      break;
    }
  }
  write(s);
}

void DebugStruct::begin(std::string_view name) {
  if (!has_fields_) {
    w_->write(w_->pretty_ ? " {\n" : " { ");
    if (w_->pretty_) ++w_->indent_;
    has_fields_ = true;
  } else if (!w_->pretty_) {
    w_->write(", ");
  }
  w_->write(name);
  w_->write(": ");
}

void DebugStruct::end() {
  if (w_->pretty_) w_->write(",\n");
}

void DebugStruct::finish() {
  if (!has_fields_) return;
  if (w_->pretty_) {
    --w_->indent_;
    w_->write("}");
  } else {
    w_->write(" }");
  }
}

void DebugTuple::begin() {
  if (fields_ == 0) {
    w_->write(w_->pretty_ ? "(\n" : "(");
    if (w_->pretty_) ++w_->indent_;
  } else if (!w_->pretty_) {
    w_->write(", ");
  }
  ++fields_;
}

void DebugTuple::end() {
  if (w_->pretty_) w_->write(",\n");
}

void DebugTuple::finish() {
  if (fields_ == 0) {
    if (!named_) w_->write("()");
    return;
  }
  if (w_->pretty_) {
    --w_->indent_;
  } else if (fields_ == 1 && !named_) {
    w_->write(",");
  }
  w_->write(")");
}

void DebugEntries::begin() {
  if (!has_entries_) {
    if (w_->pretty_) {
      w_->write("\n");
      ++w_->indent_;
    }
    has_entries_ = true;
  } else if (!w_->pretty_) {
    w_->write(", ");
  }
}

void DebugEntries::end() {
  if (w_->pretty_) w_->write(",\n");
}

void DebugEntries::finish(std::string_view close) {
  if (has_entries_ && w_->pretty_) --w_->indent_;
  w_->write(close);
}

std::string debug_quote(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  out += '"';
  escape_into(out, text, '"');
  out += '"';
  return out;
}

}  // namespace vantrell

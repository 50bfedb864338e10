#include "base/crypto/uuid.h"

#include "base/crypto/random.h"

#include <fmt/format.h>

namespace vantrell {
namespace {

constexpr std::size_t kGroupStarts[5] = {0, 9, 14, 19, 24};
constexpr std::size_t kGroupLengths[5] = {8, 4, 4, 4, 12};

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool parse_digits(std::string_view hex, std::uint8_t* out) {
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    int hi = hex_value(hex[i]);
    int lo = hex_value(hex[i + 1]);
    if (hi < 0 || lo < 0) return false;
    out[i / 2] = static_cast<std::uint8_t>(hi << 4 | lo);
  }
  return true;
}

bool parse_hyphenated(std::string_view s, Uuid& u) {
  if (s.size() != 36) return false;
  std::string digits;
  for (std::size_t g = 0; g < 5; ++g) {
    std::size_t end = kGroupStarts[g] + kGroupLengths[g];
    if (g < 4 && s[end] != '-') return false;
    digits.append(s.substr(kGroupStarts[g], kGroupLengths[g]));
  }
  return parse_digits(digits, u.bytes.data());
}

std::size_t utf8_length(unsigned char b) {
  if (b < 0x80) return 1;
  if ((b & 0xE0) == 0xC0) return 2;
  if ((b & 0xF0) == 0xE0) return 3;
  if ((b & 0xF8) == 0xF0) return 4;
  return 0;
}

bool valid_utf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    std::size_t n = utf8_length(static_cast<unsigned char>(s[i]));
    if (n == 0 || i + n > s.size()) return false;
    for (std::size_t k = 1; k < n; ++k) {
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    }
    i += n;
  }
  return true;
}

// Explains why `input` did not parse.
UuidError diagnose(std::string_view input) {
  if (!valid_utf8(input)) return {UuidError::Kind::InvalidUtf8};
  std::string_view s = input;
  std::size_t offset = 0;
  bool simple = true;
  if (s.size() >= 2 && s.front() == '{' && s.back() == '}') {
    s = s.substr(1, s.size() - 2);
    offset = 1;
    simple = false;
  } else if (s.starts_with("urn:uuid:")) {
    s.remove_prefix(9);
    offset = 9;
    simple = false;
  }
  std::size_t hyphens = 0;
  std::size_t bounds[4] = {};
  for (std::size_t i = 0; i < s.size();) {
    auto b = static_cast<unsigned char>(s[i]);
    std::size_t n = utf8_length(b);
    if (n > 1 || (b != '-' && hex_value(static_cast<char>(b)) < 0)) {
      return {UuidError::Kind::Char, std::string(s.substr(i, n)), i + offset + 1};
    }
    if (b == '-') {
      if (hyphens < 4) bounds[hyphens] = i;
      ++hyphens;
    }
    i += n;
  }
  if (hyphens == 0 && simple) return {UuidError::Kind::SimpleLength, {}, input.size()};
  if (hyphens != 4) return {UuidError::Kind::GroupCount, {}, hyphens + 1};
  for (std::size_t g = 0; g < 4; ++g) {
    if (bounds[g] != kGroupStarts[g + 1] - 1) {
      return {UuidError::Kind::GroupLength, {}, bounds[g] - kGroupStarts[g], g};
    }
  }
  return {UuidError::Kind::GroupLength, {}, s.size() - kGroupStarts[4], 4};
}

}  // namespace

std::string UuidError::to_string() const {
  switch (kind) {
    case Kind::Char:
      return fmt::format(
          "invalid character: expected an optional prefix of `urn:uuid:` followed by "
          "[0-9a-fA-F-], found `{}` at {}",
          character, value);
    case Kind::SimpleLength:
      return fmt::format("invalid length: expected length 32 for simple format, found {}", value);
    case Kind::GroupCount:
      return fmt::format("invalid group count: expected 5, found {}", value);
    case Kind::GroupLength:
      return fmt::format("invalid group length in group {}: expected {}, found {}", group,
                         kGroupLengths[group], value);
    case Kind::InvalidUtf8:
      return "non-UTF8 input";
  }
  return "failed to parse a UUID";
}

void UuidError::debug_fmt(DebugWriter& w) const {
  DebugTuple t = w.debug_tuple("Error");
  switch (kind) {
    case Kind::Char: {
      std::string c = "'" + character + "'";
      t.field(DebugRaw{"Char { character: " + c + ", index: " + std::to_string(value) + " }"});
      break;
    }
    case Kind::SimpleLength:
      t.field(DebugRaw{"SimpleLength { len: " + std::to_string(value) + " }"});
      break;
    case Kind::GroupCount:
      t.field(DebugRaw{"GroupCount { count: " + std::to_string(value) + " }"});
      break;
    case Kind::GroupLength:
      t.field(DebugRaw{"GroupLength { group: " + std::to_string(group) +
                       ", len: " + std::to_string(value) + " }"});
      break;
    case Kind::InvalidUtf8:
      t.field(DebugRaw{"InvalidUTF8"});
      break;
  }
  t.finish();
}

Uuid Uuid::new_v4() {
  Uuid u;
  random_bytes(u.bytes);
  u.bytes[6] = static_cast<std::uint8_t>((u.bytes[6] & 0x0F) | 0x40);
  u.bytes[8] = static_cast<std::uint8_t>((u.bytes[8] & 0x3F) | 0x80);
  return u;
}

std::expected<Uuid, UuidError> Uuid::parse(std::string_view text) {
  Uuid u;
  bool ok = false;
  if (text.size() == 32) {
    ok = parse_digits(text, u.bytes.data());
  } else if (text.size() == 36) {
    ok = parse_hyphenated(text, u);
  } else if (text.size() == 38 && text.front() == '{' && text.back() == '}') {
    ok = parse_hyphenated(text.substr(1, 36), u);
  } else if (text.size() == 45 && text.starts_with("urn:uuid:")) {
    ok = parse_hyphenated(text.substr(9), u);
  }
  if (ok) return u;
  return std::unexpected(diagnose(text));
}

std::string Uuid::to_simple() const {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(32);
  for (std::uint8_t b : bytes) {
    out += kDigits[b >> 4];
    out += kDigits[b & 0x0F];
  }
  return out;
}

std::string Uuid::to_string() const {
  std::string simple = to_simple();
  std::string out;
  out.reserve(36);
  for (std::size_t g = 0, pos = 0; g < 5; ++g) {
    if (g > 0) out += '-';
    out.append(simple, pos, kGroupLengths[g]);
    pos += kGroupLengths[g];
  }
  return out;
}

bool Uuid::is_nil() const {
  for (std::uint8_t b : bytes) {
    if (b != 0) return false;
  }
  return true;
}

}  // namespace vantrell

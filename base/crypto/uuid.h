#pragma once
// UUIDs: random (version 4) ones from OS entropy, the lower-case hyphenated text form, and
// parsing of the hyphenated, simple (32 digits), braced and "urn:uuid:" forms.
#include "base/debug/debug.h"

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <functional>
#include <string>
#include <string_view>

namespace vantrell {

// Why a text is not a UUID. Texts:
//   "invalid character: expected an optional prefix of `urn:uuid:` followed by
//    [0-9a-fA-F-], found `x` at 3"          (positions count from 1)
//   "invalid length: expected length 32 for simple format, found 31"
//   "invalid group count: expected 5, found 4"
//   "invalid group length in group 1: expected 4, found 5"
struct UuidError {
  enum class Kind { Char, SimpleLength, GroupCount, GroupLength, InvalidUtf8 };
  Kind kind;
  std::string character;  // Char: the offending character (whole, when multi-byte)
  std::size_t value = 0;  // Char: position; lengths: length found; GroupCount: count
  std::size_t group = 0;  // GroupLength: the group (0 to 4)
  std::string to_string() const;
  void debug_fmt(DebugWriter& w) const;
};

struct Uuid {
  std::array<std::uint8_t, 16> bytes{};

  static Uuid new_v4();
  static std::expected<Uuid, UuidError> parse(std::string_view text);

  // "67e55044-10b1-426f-9247-bb680e5fe0c8"
  std::string to_string() const;
  // "67e5504410b1426f9247bb680e5fe0c8"
  std::string to_simple() const;
  int version() const { return bytes[6] >> 4; }
  bool is_nil() const;

  // The debug form is the hyphenated text, unquoted.
  void debug_fmt(DebugWriter& w) const { w.write(to_string()); }

  friend auto operator<=>(const Uuid&, const Uuid&) = default;
};

}  // namespace vantrell

template <>
struct std::hash<vantrell::Uuid> {
  std::size_t operator()(const vantrell::Uuid& u) const noexcept {
    std::size_t h = 1469598103934665603ULL;
    for (std::uint8_t b : u.bytes) h = (h ^ b) * 1099511628211ULL;
    return h;
  }
};

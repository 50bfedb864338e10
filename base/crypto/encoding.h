#pragma once
// Hex and Base64 text forms of bytes.
#include "base/crypto/bytes.h"
#include "base/error/error.h"

#include <cstddef>
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

namespace vantrell {

// Lower-case ("0a1b") and upper-case ("0A1B") hex.
std::string hex_encode(ByteView data);
std::string hex_encode_upper(ByteView data);

namespace hex_errors {
// "Invalid character 'g' at position 3"
struct InvalidHexCharacter {
  char c;
  std::size_t index;
  std::string to_string() const;
};
BOOST_DESCRIBE_STRUCT(InvalidHexCharacter, (), (c, index))
struct OddLength {
  std::string to_string() const { return "Odd number of digits"; }
};
struct InvalidStringLength {
  std::string to_string() const { return "Invalid string length"; }
};
}  // namespace hex_errors

struct HexError : ErrorEnum<hex_errors::InvalidHexCharacter, hex_errors::OddLength,
                            hex_errors::InvalidStringLength> {
  using ErrorEnum::ErrorEnum;
};

// Accepts both letter cases.
std::expected<Bytes, HexError> hex_decode(std::string_view text);
// Decodes exactly N bytes; any other length is InvalidStringLength.
template <std::size_t N>
std::expected<std::array<std::uint8_t, N>, HexError> hex_decode_array(std::string_view text) {
  if (text.size() != 2 * N) return std::unexpected(hex_errors::InvalidStringLength{});
  auto bytes = hex_decode(text);
  if (!bytes) return std::unexpected(bytes.error());
  std::array<std::uint8_t, N> out{};
  std::copy(bytes->begin(), bytes->end(), out.begin());
  return out;
}

// Alphabet (standard "+/" or URL-safe "-_") and padding with "=".
enum class Base64 { Standard, StandardNoPad, UrlSafe, UrlSafeNoPad };

namespace base64_errors {
// A byte outside the alphabet: "Invalid symbol 33, offset 2."
struct InvalidByte {
  std::size_t offset;
  std::uint8_t byte;
  static constexpr bool debug_as_tuple = true;
  std::string to_string() const;
};
BOOST_DESCRIBE_STRUCT(InvalidByte, (), (offset, byte))
// One symbol too many for a whole number of bytes.
struct InvalidLength {
  std::string to_string() const { return "Encoded text cannot have a 6-bit remainder."; }
};
// The last symbol carries bits that no byte uses.
struct InvalidLastSymbol {
  std::size_t offset;
  std::uint8_t byte;
  static constexpr bool debug_as_tuple = true;
  std::string to_string() const;
};
BOOST_DESCRIBE_STRUCT(InvalidLastSymbol, (), (offset, byte))
// Padding missing, wrong in length, or present where none is allowed.
struct InvalidPadding {
  std::string to_string() const { return "Invalid padding"; }
};
}  // namespace base64_errors

struct Base64Error : ErrorEnum<base64_errors::InvalidByte, base64_errors::InvalidLength,
                               base64_errors::InvalidLastSymbol, base64_errors::InvalidPadding> {
  using ErrorEnum::ErrorEnum;
};

std::string base64_encode(ByteView data, Base64 variant = Base64::Standard);
// Strict: the padded variants require canonical padding, the unpadded ones refuse any.
std::expected<Bytes, Base64Error> base64_decode(std::string_view text,
                                                Base64 variant = Base64::Standard);

}  // namespace vantrell

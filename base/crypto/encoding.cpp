#include "base/crypto/encoding.h"

#include <fmt/format.h>

namespace vantrell {
namespace {

constexpr std::string_view kHexLower = "0123456789abcdef";
constexpr std::string_view kHexUpper = "0123456789ABCDEF";
constexpr std::string_view kStandard =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::string_view kUrlSafe =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

std::string hex(ByteView data, std::string_view digits) {
  std::string out;
  out.reserve(data.size() * 2);
  for (std::uint8_t b : data.span()) {
    out += digits[b >> 4];
    out += digits[b & 0x0F];
  }
  return out;
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool url_safe(Base64 v) {
  return v == Base64::UrlSafe || v == Base64::UrlSafeNoPad;
}
bool padded(Base64 v) {
  return v == Base64::Standard || v == Base64::UrlSafe;
}

}  // namespace

std::string hex_encode(ByteView data) {
  return hex(data, kHexLower);
}
std::string hex_encode_upper(ByteView data) {
  return hex(data, kHexUpper);
}

std::string hex_errors::InvalidHexCharacter::to_string() const {
  return fmt::format("Invalid character {} at position {}", debug_text(c), index);
}

std::expected<Bytes, HexError> hex_decode(std::string_view text) {
  // Characters are checked before the length, so "0g1" reports the 'g'.
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (hex_value(text[i]) < 0) return std::unexpected(hex_errors::InvalidHexCharacter{text[i], i});
  }
  if (text.size() % 2 != 0) return std::unexpected(hex_errors::OddLength{});
  Bytes out(text.size() / 2);
  for (std::size_t i = 0; i < out.size(); ++i) {
    out[i] = static_cast<std::uint8_t>(hex_value(text[2 * i]) << 4 | hex_value(text[2 * i + 1]));
  }
  return out;
}

std::string base64_errors::InvalidByte::to_string() const {
  return fmt::format("Invalid symbol {}, offset {}.", byte, offset);
}
std::string base64_errors::InvalidLastSymbol::to_string() const {
  return fmt::format("Invalid last symbol {}, offset {}.", byte, offset);
}

std::string base64_encode(ByteView data, Base64 variant) {
  std::string_view alphabet = url_safe(variant) ? kUrlSafe : kStandard;
  const std::uint8_t* p = data.data();
  std::size_t n = data.size();
  std::string out;
  out.reserve((n + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= n; i += 3) {
    std::uint32_t v = p[i] << 16 | p[i + 1] << 8 | p[i + 2];
    out += alphabet[v >> 18 & 63];
    out += alphabet[v >> 12 & 63];
    out += alphabet[v >> 6 & 63];
    out += alphabet[v & 63];
  }
  std::size_t rest = n - i;
  if (rest > 0) {
    std::uint32_t v = p[i] << 16 | (rest == 2 ? p[i + 1] << 8 : 0);
    out += alphabet[v >> 18 & 63];
    out += alphabet[v >> 12 & 63];
    if (rest == 2) out += alphabet[v >> 6 & 63];
    if (padded(variant)) out.append(rest == 1 ? "==" : "=");
  }
  return out;
}

std::expected<Bytes, Base64Error> base64_decode(std::string_view text, Base64 variant) {
  std::string_view alphabet = url_safe(variant) ? kUrlSafe : kStandard;
  std::int8_t table[256];
  std::fill(std::begin(table), std::end(table), std::int8_t{-1});
  for (std::size_t i = 0; i < alphabet.size(); ++i) {
    table[static_cast<std::uint8_t>(alphabet[i])] = static_cast<std::int8_t>(i);
  }

  std::size_t symbols = text.find('=');
  if (symbols == std::string_view::npos) symbols = text.size();
  for (std::size_t i = 0; i < text.size(); ++i) {
    auto b = static_cast<std::uint8_t>(text[i]);
    bool ok = i < symbols ? table[b] >= 0 : b == '=';
    if (!ok) return std::unexpected(base64_errors::InvalidByte{i, b});
  }
  if (symbols % 4 == 1) return std::unexpected(base64_errors::InvalidLength{});
  std::size_t pad = text.size() - symbols;
  std::size_t want_pad = padded(variant) ? (4 - symbols % 4) % 4 : 0;
  if (pad != want_pad) return std::unexpected(base64_errors::InvalidPadding{});

  Bytes out;
  out.reserve(symbols * 3 / 4);
  std::uint32_t acc = 0;
  int bits = 0;
  for (std::size_t i = 0; i < symbols; ++i) {
    acc = acc << 6 | static_cast<std::uint32_t>(table[static_cast<std::uint8_t>(text[i])]);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<std::uint8_t>(acc >> bits));
      acc &= (1u << bits) - 1;
    }
  }
  if (acc != 0) {
    return std::unexpected(base64_errors::InvalidLastSymbol{
        symbols - 1, static_cast<std::uint8_t>(text[symbols - 1])});
  }
  return out;
}

}  // namespace vantrell

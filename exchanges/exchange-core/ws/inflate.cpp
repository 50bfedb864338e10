#include "exchanges/exchange-core/ws/inflate.h"

#include <zlib.h>

#include <array>

namespace vantrell::exchange_core {

std::expected<std::string, InflateError> inflate_frame(std::string_view data, std::size_t cap) {
  int window_bits = -MAX_WBITS;  // raw deflate
  if (data.size() >= 2 && static_cast<unsigned char>(data[0]) == 0x1f &&
      static_cast<unsigned char>(data[1]) == 0x8b) {
    window_bits = 16 + MAX_WBITS;
  } else if (data.size() >= 2 && (static_cast<unsigned char>(data[0]) & 0x0f) == 8 &&
             ((static_cast<unsigned>(static_cast<unsigned char>(data[0])) << 8) |
              static_cast<unsigned char>(data[1])) %
                     31 ==
                 0) {
    window_bits = MAX_WBITS;
  }
  z_stream zs{};
  if (inflateInit2(&zs, window_bits) != Z_OK) return std::unexpected(InflateError::Corrupt);
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  zs.avail_in = static_cast<uInt>(data.size());
  std::string out;
  std::array<char, 16 * 1024> chunk{};
  int rc = Z_OK;
  while (rc == Z_OK) {
    zs.next_out = reinterpret_cast<Bytef*>(chunk.data());
    zs.avail_out = static_cast<uInt>(chunk.size());
    rc = inflate(&zs, Z_NO_FLUSH);
    if (rc != Z_OK && rc != Z_STREAM_END) break;
    const std::size_t produced = chunk.size() - zs.avail_out;
    if (out.size() + produced > cap) {
      inflateEnd(&zs);
      return std::unexpected(InflateError::TooLarge);
    }
    out.append(chunk.data(), produced);
    if (rc == Z_OK && produced == 0 && zs.avail_in == 0) break;  // truncated input
  }
  inflateEnd(&zs);
  if (rc != Z_STREAM_END) return std::unexpected(InflateError::Corrupt);
  return out;
}

}  // namespace vantrell::exchange_core

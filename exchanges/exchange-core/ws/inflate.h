#pragma once
// Inflating compressed frames (gzip, zlib or raw deflate) with a cap on the output.
#include <cstddef>
#include <expected>
#include <string>
#include <string_view>

namespace vantrell::exchange_core {

enum class InflateError {
  Corrupt,   // not a valid compressed stream (a malformed frame: logged and skipped)
  TooLarge,  // the output passed the cap (the stream must resync)
};

// The format is told by the first bytes: 1f 8b is gzip, a valid zlib header is zlib, anything
// else raw deflate. Trailing bytes after the end of the stream are ignored.
std::expected<std::string, InflateError> inflate_frame(std::string_view data, std::size_t cap);

}  // namespace vantrell::exchange_core

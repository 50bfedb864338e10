#pragma once
// Byte views and the error of the cryptography helpers.
#include "base/debug/debug.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vantrell {

using Bytes = std::vector<std::uint8_t>;

// Read-only bytes: taken from text (its UTF-8 bytes) or from any contiguous byte buffer.
class ByteView {
 public:
  ByteView() = default;
  ByteView(std::string_view s)
      : data_(reinterpret_cast<const std::uint8_t*>(s.data())), size_(s.size()) {}
  ByteView(const char* s) : ByteView(std::string_view(s)) {}
  ByteView(const std::string& s) : ByteView(std::string_view(s)) {}
  ByteView(std::span<const std::uint8_t> s) : data_(s.data()), size_(s.size()) {}
  ByteView(const Bytes& b) : data_(b.data()), size_(b.size()) {}
  template <std::size_t N>
  ByteView(const std::array<std::uint8_t, N>& a) : data_(a.data()), size_(N) {}

  const std::uint8_t* data() const { return data_; }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  std::span<const std::uint8_t> span() const { return {data_, size_}; }

 private:
  const std::uint8_t* data_ = nullptr;
  std::size_t size_ = 0;
};

// A failure of a cryptographic operation (a malformed key or signature, a library failure).
struct CryptoError {
  std::string message;
  std::string to_string() const { return message; }
  void debug_fmt(DebugWriter& w) const { w.debug_tuple("CryptoError").field(message).finish(); }
};

}  // namespace vantrell

#pragma once
// A small MessagePack writer for building test inputs byte by byte.
#include <cstdint>
#include <string>
#include <string_view>

namespace records_test {

class Mp {
 public:
  Mp& map(std::size_t n) { return head(0x80, 0xde, n); }
  Mp& arr(std::size_t n) { return head(0x90, 0xdc, n); }
  Mp& str(std::string_view s) {
    if (s.size() < 32) {
      out_ += static_cast<char>(0xa0 | s.size());
    } else {
      out_ += '\xd9';
      out_ += static_cast<char>(s.size());
    }
    out_ += s;
    return *this;
  }
  Mp& bin(std::string_view s) {
    out_ += '\xc4';
    out_ += static_cast<char>(s.size());
    out_ += s;
    return *this;
  }
  Mp& uint(std::uint64_t v) {
    if (v < 128) {
      out_ += static_cast<char>(v);
    } else {
      out_ += '\xcf';
      for (int i = 7; i >= 0; --i) out_ += static_cast<char>(v >> (8 * i));
    }
    return *this;
  }
  Mp& u16(std::uint16_t v) {
    out_ += '\xcd';
    out_ += static_cast<char>(v >> 8);
    out_ += static_cast<char>(v);
    return *this;
  }
  Mp& i8(std::int8_t v) {
    out_ += '\xd0';
    out_ += static_cast<char>(v);
    return *this;
  }
  Mp& i64(std::int64_t v) {
    out_ += '\xd3';
    for (int i = 7; i >= 0; --i)
      out_ += static_cast<char>(static_cast<std::uint64_t>(v) >> (8 * i));
    return *this;
  }
  Mp& f64(double v) {
    out_ += '\xcb';
    std::uint64_t b;
    static_assert(sizeof b == sizeof v);
    __builtin_memcpy(&b, &v, sizeof b);
    for (int i = 7; i >= 0; --i) out_ += static_cast<char>(b >> (8 * i));
    return *this;
  }
  Mp& nil() {
    out_ += '\xc0';
    return *this;
  }
  Mp& boolean(bool b) {
    out_ += b ? '\xc3' : '\xc2';
    return *this;
  }
  Mp& raw(const std::string& bytes) {
    out_ += bytes;
    return *this;
  }
  const std::string& bytes() const { return out_; }
  operator std::string_view() const { return out_; }

 private:
  Mp& head(unsigned fix, unsigned char big, std::size_t n) {
    if (n < 16) {
      out_ += static_cast<char>(fix | n);
    } else {
      out_ += static_cast<char>(big);
      out_ += static_cast<char>(n >> 8);
      out_ += static_cast<char>(n);
    }
    return *this;
  }
  std::string out_;
};

template <class T>
std::string msgpack_error(std::string_view bytes) {
  auto r = vantrell::from_msgpack<T>(bytes);
  return r ? std::string("ok") : r.error().to_string();
}

}  // namespace records_test

#pragma once
// Helpers of the pane record tests: reads that give the error text, writes that must succeed.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "base/serde/serde.h"

namespace layout_panes_test {

using vantrell::Format;

// The error text of a read that must fail; the empty text when it succeeded.
template <class T>
std::string read_error(Format format, std::string_view in) {
  auto r = vantrell::from_bytes<T>(format, in);
  return r ? std::string() : r.error().to_string();
}

template <class T>
T read_ok(Format format, std::string_view in) {
  auto r = vantrell::from_bytes<T>(format, in);
  EXPECT_TRUE(r.has_value()) << (r ? "" : r.error().to_string()) << "\n" << in;
  return r ? *r : T{};
}

template <class T>
std::string write(Format format, const T& value) {
  auto r = vantrell::to_bytes(format, value);
  EXPECT_TRUE(r.has_value()) << (r ? "" : r.error().to_string());
  return r ? *r : std::string();
}

template <class T>
T round_trip(Format format, const T& value) {
  return read_ok<T>(format, write(format, value));
}

inline std::string hex(std::string_view bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    if (!out.empty()) out += ' ';
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

}  // namespace layout_panes_test

#pragma once
// Helpers of the settings tests: reading and writing a record in one form, its error text,
// and MessagePack bytes built by hand.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>

#include "base/serde/serde.h"

namespace settings_config_test {

using vantrell::Format;

template <class T>
T read_ok(Format format, std::string_view text) {
  auto r = vantrell::from_bytes<T>(format, text);
  EXPECT_TRUE(r) << r.error().to_string() << "\n" << text;
  return r ? std::move(*r) : T{};
}

// "ok", or the error text of reading `text`.
template <class T>
std::string error_of(Format format, std::string_view text) {
  auto r = vantrell::from_bytes<T>(format, text);
  return r ? std::string("ok") : r.error().to_string();
}

template <class T>
std::string write(Format format, const T& value) {
  auto r = vantrell::to_bytes(format, value);
  EXPECT_TRUE(r) << r.error().to_string();
  return r ? *r : std::string();
}

inline std::string bytes(std::initializer_list<int> b) {
  std::string s;
  for (int x : b) s += static_cast<char>(x);
  return s;
}
// A MessagePack fixstr.
inline std::string mp(std::string_view text) {
  return std::string(1, static_cast<char>(0xa0 | text.size())) + std::string(text);
}

}  // namespace settings_config_test

#pragma once
// Table-driven reads of one record type: each case gives the form, the input, and either a
// check on the record read or the exact error text expected.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/serde/serde.h"

namespace panes_test {

using vantrell::Format;

template <class T>
struct ReadCase {
  const char* what;
  Format format;
  std::string in;
  std::function<bool(const T&)> check;  // null when the read must fail
  std::string error;                    // the failure text; empty when the read succeeds
};

inline const char* format_name(Format f) {
  switch (f) {
    case Format::Yaml:
      return "yaml";
    case Format::Ron:
      return "ron";
    case Format::MessagePack:
      return "msgpack";
    case Format::Json:
      return "json";
  }
  return "?";
}

template <class T>
std::string error_of(Format format, std::string_view in) {
  auto r = vantrell::from_bytes<T>(format, in);
  return r ? std::string("ok") : r.error().to_string();
}

template <class T>
void run_cases(const std::vector<ReadCase<T>>& cases) {
  for (const auto& c : cases) {
    auto r = vantrell::from_bytes<T>(c.format, c.in);
    if (c.check) {
      ASSERT_TRUE(r) << format_name(c.format) << " / " << c.what << ": " << r.error().to_string();
      EXPECT_TRUE(c.check(*r)) << format_name(c.format) << " / " << c.what;
    } else {
      EXPECT_EQ(r ? std::string("ok") : r.error().to_string(), c.error)
          << format_name(c.format) << " / " << c.what;
    }
  }
}

// Writes a value in one form and reads it back.
template <class T>
T round_trip(Format format, const T& value) {
  auto text = vantrell::to_bytes(format, value);
  EXPECT_TRUE(text) << text.error().to_string();
  if (!text) return T{};
  auto back = vantrell::from_bytes<T>(format, *text);
  EXPECT_TRUE(back) << format_name(format) << ": " << back.error().to_string() << "\n" << *text;
  return back ? std::move(*back) : T{};
}

inline std::string yaml_of(const auto& value) {
  auto text = vantrell::to_bytes(Format::Yaml, value);
  return text ? *text : "error: " + text.error().to_string();
}

}  // namespace panes_test

#pragma once
#include <gtest/gtest.h>

#include <expected>
#include <string>
#include <string_view>

#include "base/decimal/decimal.h"
#include "base/serde/error.h"

namespace vantrell::test_metadata {

inline Decimal dec(std::string_view text) {
  return Decimal::parse_or_panic(text);
}

// The error's message without its place, or "ok" when the read succeeded.
template <class T>
std::string error_of(const std::expected<T, SerdeError>& r) {
  if (r) return "ok";
  return r.error().message();
}

}  // namespace vantrell::test_metadata

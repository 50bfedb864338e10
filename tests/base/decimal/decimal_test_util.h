#pragma once
#include <string_view>

#include "base/decimal/decimal.h"

namespace vantrell::decimal_test {

inline Decimal D(std::string_view text) {
  return Decimal::parse_or_panic(text);
}

inline constexpr std::string_view kMax = "79228162514264337593543950335";

}  // namespace vantrell::decimal_test

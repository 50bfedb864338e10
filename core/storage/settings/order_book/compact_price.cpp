#include "core/storage/settings/order_book/compact_price.h"

#include <algorithm>

#include <fmt/format.h>

namespace vantrell::core::storage::settings::order_book {

std::string format_compact_small_price(bool enabled, std::string_view price) {
  if (!enabled) return std::string(price);
  auto point = price.find('.');
  if (point == std::string_view::npos || point == 0) return std::string(price);
  std::string_view whole = price.substr(0, point);
  bool negative = whole == "-0";
  if (whole != "0" && !negative) return std::string(price);
  std::string_view fraction = price.substr(point + 1);
  std::size_t f = fraction.size();
  if (f == 0) return std::string(price);
  std::size_t zeros = fraction.find_first_not_of('0');
  if (zeros == std::string_view::npos) zeros = f;
  if (zeros < 2) return std::string(price);
  std::size_t k = std::min(zeros, f < 3 ? 0 : f - 3);
  if (k < 3) k = 2;
  std::string_view rest = fraction.substr(k);
  if (rest.empty()) return std::string(price);
  return fmt::format("{}({}){}", negative ? "-" : "", k, rest);
}

}  // namespace vantrell::core::storage::settings::order_book

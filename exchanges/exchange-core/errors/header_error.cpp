#include "exchanges/exchange-core/errors/header_error.h"

namespace vantrell::exchange_core {

bool is_valid_header_value(std::string_view value) {
  for (char ch : value) {
    auto c = static_cast<unsigned char>(ch);
    if ((c < 0x20 && c != '\t') || c == 0x7f) return false;
  }
  return true;
}

}  // namespace vantrell::exchange_core

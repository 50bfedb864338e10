#include "core/order_book/types.h"

namespace vantrell::core::order_book {

bool counts_contracts(std::string_view symbol) {
  return symbol.ends_with("_xp") || symbol.starts_with("MOEX:");
}

}  // namespace vantrell::core::order_book

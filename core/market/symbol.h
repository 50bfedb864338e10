#pragma once
// Symbol: one tradable instrument as an exchange adapter reports it. Chart series, order books
// and account rows keep a whole copy of it.
#include <boost/describe/class.hpp>

#include <optional>
#include <string>

#include "base/decimal/decimal.h"
#include "base/serde/codecs/decimal.h"
#include "base/serde/record.h"

namespace vantrell::core::market {

struct SymbolPair {
  std::string base;
  std::string quote;

  friend bool operator==(const SymbolPair&, const SymbolPair&) = default;
};
BOOST_DESCRIBE_STRUCT(SymbolPair, (), (base, quote))

inline void serde_record(serde::RecordBuilder<SymbolPair>& r) {
  r.name("SymbolPair");
}

struct Symbol {
  std::string symbol;  // the exchange's own symbol text
  SymbolPair pair;
  Decimal price_precision;              // the price step, such as 0.01
  Decimal size_precision;               // the quantity step
  Decimal contract_size = Decimal(1);   // 1 for spot
  std::optional<Decimal> min_notional;  // smallest order value in the quote asset
  bool trading = false;                 // whether the exchange trades it now

  friend bool operator==(const Symbol&, const Symbol&) = default;
};
BOOST_DESCRIBE_STRUCT(Symbol, (),
                      (symbol, pair, price_precision, size_precision, contract_size, min_notional,
                       trading))

inline void serde_record(serde::RecordBuilder<Symbol>& r) {
  r.name("Symbol");
}

}  // namespace vantrell::core::market

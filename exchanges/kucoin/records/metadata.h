#pragma once
// KuCoin instruments: the spot symbols and the futures contracts, as the adapter reads them
// from the exchange and caches them ({"Spot": [...]} or {"Futures": [...]}, fields in
// declared order, decimals as text, none as null).
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/decimal/decimal.h"
#include "base/serde/codecs/decimal.h"
#include "base/serde/error.h"
#include "base/serde/record.h"
#include "exchanges/exchange-core/records/cached_metadata.h"

namespace vantrell::exchanges::kucoin::records {

// One spot symbol ("struct Symbol with 17 elements").
struct Symbol {
  std::string symbol;
  std::string name;
  std::string base_currency;
  std::string quote_currency;
  std::string fee_currency;
  std::string market;
  Decimal base_increment;
  Decimal quote_increment;
  Decimal price_increment;
  Decimal base_min_size;
  Decimal quote_min_size;
  Decimal base_max_size;
  Decimal quote_max_size;
  std::optional<Decimal> min_funds;
  std::optional<Decimal> price_limit_rate;
  bool enable_trading = false;
  bool is_margin_enabled = false;
  friend bool operator==(const Symbol&, const Symbol&) = default;
};
BOOST_DESCRIBE_STRUCT(Symbol, (),
                      (symbol, name, base_currency, quote_currency, fee_currency, market,
                       base_increment, quote_increment, price_increment, base_min_size,
                       quote_min_size, base_max_size, quote_max_size, min_funds, price_limit_rate,
                       enable_trading, is_margin_enabled))
inline void serde_record(serde::RecordBuilder<Symbol>& r) {
  r.name("Symbol").rename_all(serde::RenameRule::Camel);
  r.field(&Symbol::min_funds).defaulted();
  r.field(&Symbol::price_limit_rate).defaulted();
  r.field(&Symbol::is_margin_enabled).defaulted();
}

// One futures contract ("struct Contract with 25 elements").
struct Contract {
  std::string symbol;
  std::string root_symbol;
  std::string type;
  std::string base_currency;
  std::string quote_currency;
  std::string settle_currency;
  Decimal multiplier;
  Decimal lot_size;
  Decimal tick_size;
  Decimal max_order_qty;
  Decimal max_price;
  bool is_inverse = false;
  std::optional<std::int64_t> expire_date;
  std::string status;
  std::optional<std::uint32_t> max_leverage;
  std::optional<Decimal> initial_margin;
  std::optional<Decimal> maintain_margin;
  std::optional<Decimal> max_risk_limit;
  std::optional<Decimal> maker_fee_rate;
  std::optional<Decimal> taker_fee_rate;
  std::optional<Decimal> mark_price;
  std::optional<Decimal> last_trade_price;
  std::optional<Decimal> price_chg_pct;
  std::optional<Decimal> turnover_of_24h;
  std::optional<Decimal> predicted_funding_fee_rate;
  friend bool operator==(const Contract&, const Contract&) = default;
};
BOOST_DESCRIBE_STRUCT(Contract, (),
                      (symbol, root_symbol, type, base_currency, quote_currency, settle_currency,
                       multiplier, lot_size, tick_size, max_order_qty, max_price, is_inverse,
                       expire_date, status, max_leverage, initial_margin, maintain_margin,
                       max_risk_limit, maker_fee_rate, taker_fee_rate, mark_price, last_trade_price,
                       price_chg_pct, turnover_of_24h, predicted_funding_fee_rate))
inline void serde_record(serde::RecordBuilder<Contract>& r) {
  r.name("Contract").rename_all(serde::RenameRule::Camel).all_defaulted();
  for (auto m :
       {&Contract::symbol, &Contract::root_symbol, &Contract::type, &Contract::base_currency,
        &Contract::quote_currency, &Contract::settle_currency, &Contract::status}) {
    r.field(m).required();
  }
  for (auto m : {&Contract::multiplier, &Contract::lot_size, &Contract::tick_size,
                 &Contract::max_order_qty, &Contract::max_price}) {
    r.field(m).required();
  }
  r.field(&Contract::turnover_of_24h).rename("turnoverOf24h");
}

struct SpotMetadata {
  std::vector<Symbol> symbols;
  friend bool operator==(const SpotMetadata&, const SpotMetadata&) = default;
};
BOOST_DESCRIBE_STRUCT(SpotMetadata, (), (symbols))
inline void serde_record(serde::RecordBuilder<SpotMetadata>& r) {
  r.name("Spot").shape(serde::Shape::Newtype);
}

struct FuturesMetadata {
  std::vector<Contract> contracts;
  friend bool operator==(const FuturesMetadata&, const FuturesMetadata&) = default;
};
BOOST_DESCRIBE_STRUCT(FuturesMetadata, (), (contracts))
inline void serde_record(serde::RecordBuilder<FuturesMetadata>& r) {
  r.name("Futures").shape(serde::Shape::Newtype);
}

// The adapter's cached metadata: {"Spot": [Symbol...]} or {"Futures": [Contract...]}.
using KucoinCachedMetadata =
    exchange_core::CachedMetadataVariant<"KucoinCachedMetadata", SpotMetadata, FuturesMetadata>;

std::expected<std::vector<Symbol>, SerdeError> deserialize_kucoin_symbols(std::string_view json);
// One contract (object or array form); a list of them reads through the ordinary list rule.
std::expected<Contract, SerdeError> deserialize_kucoin_contract(std::string_view json);
std::expected<std::vector<Contract>, SerdeError> deserialize_kucoin_contracts(
    std::string_view json);

}  // namespace vantrell::exchanges::kucoin::records

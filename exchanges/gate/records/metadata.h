#pragma once
// Gate instruments: the spot currency pairs and the futures contracts, as the adapter reads
// them from the exchange and caches them ({"Spot": [...]} or {"Futures": [...]}, fields in
// declared order).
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

namespace vantrell::exchanges::gate::records {

// A pair's trading state; any other text is an error.
enum class TradeStatus { Tradable, Untradable, Buyable, Sellable };
BOOST_DESCRIBE_ENUM(TradeStatus, Tradable, Untradable, Buyable, Sellable)
inline void serde_record(serde::EnumBuilder<TradeStatus>& e) {
  e.name("TradeStatus").rename_all(serde::RenameRule::Lower);
}

// One spot pair ("struct CurrencyPair with 13 elements").
struct CurrencyPair {
  std::string id;
  std::string base;
  std::string quote;
  Decimal fee;
  std::optional<Decimal> min_base_amount;
  std::optional<Decimal> min_quote_amount;
  std::optional<Decimal> max_base_amount;
  std::optional<Decimal> max_quote_amount;
  std::uint32_t amount_precision = 0;
  std::uint32_t precision = 0;
  TradeStatus trade_status = TradeStatus::Tradable;
  std::int64_t sell_start = 0;
  std::int64_t buy_start = 0;
  friend bool operator==(const CurrencyPair&, const CurrencyPair&) = default;
};
BOOST_DESCRIBE_STRUCT(CurrencyPair, (),
                      (id, base, quote, fee, min_base_amount, min_quote_amount, max_base_amount,
                       max_quote_amount, amount_precision, precision, trade_status, sell_start,
                       buy_start))
inline void serde_record(serde::RecordBuilder<CurrencyPair>& r) {
  r.name("CurrencyPair");
  r.field(&CurrencyPair::min_base_amount).defaulted();
  r.field(&CurrencyPair::min_quote_amount).defaulted();
  r.field(&CurrencyPair::max_base_amount).defaulted();
  r.field(&CurrencyPair::max_quote_amount).defaulted();
  r.field(&CurrencyPair::sell_start).defaulted();
  r.field(&CurrencyPair::buy_start).defaulted();
}

// One futures contract ("struct Contract with 18 elements"). Only `name` is required; the
// exchange sends its decimals as text, and the reader also takes numbers.
struct Contract {
  std::string name;
  std::string type;
  Decimal quanto_multiplier;
  Decimal leverage_min;
  Decimal leverage_max;
  Decimal mark_price;
  Decimal mark_price_round;
  Decimal order_price_round;
  Decimal index_price;
  Decimal last_price;
  Decimal maker_fee_rate;
  Decimal taker_fee_rate;
  Decimal funding_rate;
  std::int64_t funding_interval = 0;
  Decimal funding_next_apply;
  std::int64_t order_size_min = 0;
  std::int64_t order_size_max = 0;
  bool in_delisting = false;
  friend bool operator==(const Contract&, const Contract&) = default;
};
BOOST_DESCRIBE_STRUCT(Contract, (),
                      (name, type, quanto_multiplier, leverage_min, leverage_max, mark_price,
                       mark_price_round, order_price_round, index_price, last_price, maker_fee_rate,
                       taker_fee_rate, funding_rate, funding_interval, funding_next_apply,
                       order_size_min, order_size_max, in_delisting))
inline void serde_record(serde::RecordBuilder<Contract>& r) {
  r.name("Contract").all_defaulted();
  r.field(&Contract::name).required();
}

struct SpotMetadata {
  std::vector<CurrencyPair> pairs;
  friend bool operator==(const SpotMetadata&, const SpotMetadata&) = default;
};
BOOST_DESCRIBE_STRUCT(SpotMetadata, (), (pairs))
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

// The adapter's cached metadata: {"Spot": [CurrencyPair...]} or {"Futures": [Contract...]}.
using GateCachedMetadata =
    exchange_core::CachedMetadataVariant<"GateCachedMetadata", SpotMetadata, FuturesMetadata>;

std::expected<std::vector<CurrencyPair>, SerdeError> deserialize_gate_currency_pairs(
    std::string_view json);
std::expected<std::vector<Contract>, SerdeError> deserialize_gate_contracts(std::string_view json);

}  // namespace vantrell::exchanges::gate::records

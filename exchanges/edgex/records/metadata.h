#pragma once
// EdgeX metadata: the chain settings (`Global`), the contracts and the coins, as the
// connector reads them from the metadata answer and as the adapter caches them
// ({"global": ..., "contracts": [...], "coins": [...]}, fields in declared order).
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/decimal/decimal.h"
#include "base/serde/codecs/decimal.h"
#include "base/serde/error.h"
#include "base/serde/record.h"

namespace vantrell::exchanges::edgex::records {

// The chain settings; every field optional, so an empty object is a record of nones.
struct Global {
  std::optional<std::string> chain_id;
  std::optional<std::string> native_chain_id;
  std::optional<std::string> contract_address;
  friend bool operator==(const Global&, const Global&) = default;
};
BOOST_DESCRIBE_STRUCT(Global, (), (chain_id, native_chain_id, contract_address))
inline void serde_record(serde::RecordBuilder<Global>& r) {
  r.name("Global").rename_all(serde::RenameRule::Camel).all_defaulted();
}

// One contract ("struct Contract with 12 elements").
struct Contract {
  std::string contract_id;
  std::string contract_name;
  std::string base_coin_id;
  std::string quote_coin_id;
  Decimal tick_size;
  Decimal step_size;
  std::optional<Decimal> min_order_size;
  bool enable_trade = false;
  std::optional<std::string> resolution;
  std::optional<std::string> stark_ex_resolution;
  std::optional<Decimal> default_taker_fee_rate;
  std::optional<Decimal> default_maker_fee_rate;
  friend bool operator==(const Contract&, const Contract&) = default;
};
BOOST_DESCRIBE_STRUCT(Contract, (),
                      (contract_id, contract_name, base_coin_id, quote_coin_id, tick_size,
                       step_size, min_order_size, enable_trade, resolution, stark_ex_resolution,
                       default_taker_fee_rate, default_maker_fee_rate))
inline void serde_record(serde::RecordBuilder<Contract>& r) {
  r.name("Contract").rename_all(serde::RenameRule::Camel).all_defaulted();
  r.field(&Contract::contract_id).required();
  r.field(&Contract::contract_name).required();
  r.field(&Contract::base_coin_id).required();
  r.field(&Contract::quote_coin_id).required();
  r.field(&Contract::tick_size).required();
  r.field(&Contract::step_size).required();
  r.field(&Contract::stark_ex_resolution).rename("starkExResolution");
}

// One coin ("struct Coin with 5 elements").
struct Coin {
  std::string coin_id;
  std::string coin_name;
  std::optional<Decimal> step_size;
  std::optional<std::string> resolution;
  std::optional<std::string> stark_ex_resolution;
  friend bool operator==(const Coin&, const Coin&) = default;
};
BOOST_DESCRIBE_STRUCT(Coin, (), (coin_id, coin_name, step_size, resolution, stark_ex_resolution))
inline void serde_record(serde::RecordBuilder<Coin>& r) {
  r.name("Coin").rename_all(serde::RenameRule::Camel).all_defaulted();
  r.field(&Coin::coin_id).required();
  r.field(&Coin::coin_name).required();
  r.field(&Coin::stark_ex_resolution).rename("starkExResolution");
}

// The adapter's cached metadata; `global` may be absent or null.
struct EdgeXCachedMetadata {
  std::optional<Global> global;
  std::vector<Contract> contracts;
  std::vector<Coin> coins;
  friend bool operator==(const EdgeXCachedMetadata&, const EdgeXCachedMetadata&) = default;
};
BOOST_DESCRIBE_STRUCT(EdgeXCachedMetadata, (), (global, contracts, coins))
inline void serde_record(serde::RecordBuilder<EdgeXCachedMetadata>& r) {
  r.name("EdgeXCachedMetadata");
  r.field(&EdgeXCachedMetadata::global).defaulted();
}

// null or one Global.
std::expected<std::optional<Global>, SerdeError> deserialize_edgex_global(std::string_view json);
std::expected<std::vector<Contract>, SerdeError> deserialize_edgex_contracts(std::string_view json);
std::expected<std::vector<Coin>, SerdeError> deserialize_edgex_coins(std::string_view json);

}  // namespace vantrell::exchanges::edgex::records

#pragma once
// Hyperliquid market metadata: the perpetual universe (`meta`) and the spot pairs and tokens
// (`spotMeta`), as the REST client reads them and as the adapter caches them
// ({"Perp": MetaResponse} or {"Spot": SpotMetaResponse}).
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/serde/error.h"
#include "base/serde/record.h"
#include "exchanges/exchange-core/records/cached_metadata.h"

namespace vantrell::exchanges::hyperliquid::records {

// One perpetual asset.
struct AssetMeta {
  std::string name;
  std::uint32_t sz_decimals = 0;
  std::uint32_t max_leverage = 0;
  bool only_isolated = false;
  bool is_delisted = false;
  friend bool operator==(const AssetMeta&, const AssetMeta&) = default;
};
BOOST_DESCRIBE_STRUCT(AssetMeta, (), (name, sz_decimals, max_leverage, only_isolated, is_delisted))
inline void serde_record(serde::RecordBuilder<AssetMeta>& r) {
  r.name("AssetMeta").rename_all(serde::RenameRule::Camel);
  r.field(&AssetMeta::only_isolated).defaulted();
  r.field(&AssetMeta::is_delisted).defaulted();
}

// One spot pair: the indexes of its two tokens.
struct SpotPair {
  std::vector<std::uint32_t> tokens;
  std::string name;
  std::uint32_t index = 0;
  bool is_canonical = false;
  friend bool operator==(const SpotPair&, const SpotPair&) = default;
};
BOOST_DESCRIBE_STRUCT(SpotPair, (), (tokens, name, index, is_canonical))
inline void serde_record(serde::RecordBuilder<SpotPair>& r) {
  r.name("SpotPair");
  r.field(&SpotPair::is_canonical).defaulted();
}

// One spot token.
struct SpotToken {
  std::string name;
  std::uint32_t sz_decimals = 0;
  std::uint32_t wei_decimals = 0;
  std::uint32_t index = 0;
  std::string token_id;
  bool is_canonical = false;
  friend bool operator==(const SpotToken&, const SpotToken&) = default;
};
BOOST_DESCRIBE_STRUCT(SpotToken, (),
                      (name, sz_decimals, wei_decimals, index, token_id, is_canonical))
inline void serde_record(serde::RecordBuilder<SpotToken>& r) {
  r.name("SpotToken").rename_all(serde::RenameRule::Camel);
  r.field(&SpotToken::token_id).defaulted();
  r.field(&SpotToken::is_canonical).defaulted();
}

struct MetaResponse {
  std::vector<AssetMeta> universe;
  friend bool operator==(const MetaResponse&, const MetaResponse&) = default;
};
BOOST_DESCRIBE_STRUCT(MetaResponse, (), (universe))
inline void serde_record(serde::RecordBuilder<MetaResponse>& r) {
  r.name("MetaResponse");
}

struct SpotMetaResponse {
  std::vector<SpotPair> universe;
  std::vector<SpotToken> tokens;
  friend bool operator==(const SpotMetaResponse&, const SpotMetaResponse&) = default;
};
BOOST_DESCRIBE_STRUCT(SpotMetaResponse, (), (universe, tokens))
inline void serde_record(serde::RecordBuilder<SpotMetaResponse>& r) {
  r.name("SpotMetaResponse");
}

struct PerpMetadata {
  MetaResponse meta;
  friend bool operator==(const PerpMetadata&, const PerpMetadata&) = default;
};
BOOST_DESCRIBE_STRUCT(PerpMetadata, (), (meta))
inline void serde_record(serde::RecordBuilder<PerpMetadata>& r) {
  r.name("Perp").shape(serde::Shape::Newtype);
}

struct SpotMetadata {
  SpotMetaResponse meta;
  friend bool operator==(const SpotMetadata&, const SpotMetadata&) = default;
};
BOOST_DESCRIBE_STRUCT(SpotMetadata, (), (meta))
inline void serde_record(serde::RecordBuilder<SpotMetadata>& r) {
  r.name("Spot").shape(serde::Shape::Newtype);
}

// The adapter's cached metadata: {"Perp": {...}} or {"Spot": {...}}.
using HyperliquidCachedMetadata =
    exchange_core::CachedMetadataVariant<"HyperliquidCachedMetadata", PerpMetadata, SpotMetadata>;

std::expected<std::vector<AssetMeta>, SerdeError> deserialize_asset_metas(std::string_view json);
std::expected<std::vector<SpotPair>, SerdeError> deserialize_spot_pairs(std::string_view json);
std::expected<std::vector<SpotToken>, SerdeError> deserialize_spot_tokens(std::string_view json);

}  // namespace vantrell::exchanges::hyperliquid::records

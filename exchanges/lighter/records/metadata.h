#pragma once
// Lighter markets: one OrderBookMeta per market, as the answer of /api/v1/orderBooks lists
// them and as the adapter caches them ({"Spot": [...]} or {"Futures": [...]}, fields in
// declared order). Fees and amounts stay texts, exactly as the exchange sends them.
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/serde/error.h"
#include "base/serde/record.h"
#include "exchanges/exchange-core/records/cached_metadata.h"

namespace vantrell::exchanges::lighter::records {

// One market ("struct OrderBookMeta with 15 elements").
struct OrderBookMeta {
  std::uint32_t market_id = 0;
  std::string symbol;
  std::string market_type;
  std::uint32_t base_asset_id = 0;
  std::uint32_t quote_asset_id = 0;
  std::string status;
  std::string taker_fee;
  std::string maker_fee;
  std::string liquidation_fee;
  std::string min_base_amount;
  std::string min_quote_amount;
  std::string order_quote_limit;
  std::uint32_t supported_size_decimals = 0;
  std::uint32_t supported_price_decimals = 0;
  std::uint32_t supported_quote_decimals = 0;
  friend bool operator==(const OrderBookMeta&, const OrderBookMeta&) = default;
};
BOOST_DESCRIBE_STRUCT(OrderBookMeta, (),
                      (market_id, symbol, market_type, base_asset_id, quote_asset_id, status,
                       taker_fee, maker_fee, liquidation_fee, min_base_amount, min_quote_amount,
                       order_quote_limit, supported_size_decimals, supported_price_decimals,
                       supported_quote_decimals))
inline void serde_record(serde::RecordBuilder<OrderBookMeta>& r) {
  r.name("OrderBookMeta");
  r.field(&OrderBookMeta::liquidation_fee).defaulted();
  r.field(&OrderBookMeta::order_quote_limit).defaulted();
}

// The answer of /api/v1/orderBooks.
struct OrderBooksResponse {
  std::int32_t code = 0;
  std::vector<OrderBookMeta> order_books;
  friend bool operator==(const OrderBooksResponse&, const OrderBooksResponse&) = default;
};
BOOST_DESCRIBE_STRUCT(OrderBooksResponse, (), (code, order_books))
inline void serde_record(serde::RecordBuilder<OrderBooksResponse>& r) {
  r.name("OrderBooksResponse");
  r.field(&OrderBooksResponse::code).defaulted();
}

struct SpotMetadata {
  std::vector<OrderBookMeta> markets;
  friend bool operator==(const SpotMetadata&, const SpotMetadata&) = default;
};
BOOST_DESCRIBE_STRUCT(SpotMetadata, (), (markets))
inline void serde_record(serde::RecordBuilder<SpotMetadata>& r) {
  r.name("Spot").shape(serde::Shape::Newtype);
}

struct FuturesMetadata {
  std::vector<OrderBookMeta> markets;
  friend bool operator==(const FuturesMetadata&, const FuturesMetadata&) = default;
};
BOOST_DESCRIBE_STRUCT(FuturesMetadata, (), (markets))
inline void serde_record(serde::RecordBuilder<FuturesMetadata>& r) {
  r.name("Futures").shape(serde::Shape::Newtype);
}

// The adapter's cached metadata: {"Spot": [...]} or {"Futures": [...]}.
using LighterCachedMetadata =
    exchange_core::CachedMetadataVariant<"LighterCachedMetadata", SpotMetadata, FuturesMetadata>;

std::expected<std::vector<OrderBookMeta>, SerdeError> deserialize_lighter_order_book_metas(
    std::string_view json);

}  // namespace vantrell::exchanges::lighter::records

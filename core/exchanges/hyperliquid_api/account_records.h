#pragma once
// Hyperliquid's account states as its user-data stream and REST polling deliver them (only
// the fields the account store takes). Amounts are decimal texts.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/decimal/decimal.h"
#include "base/serde/codecs/decimal.h"
#include "base/serde/record.h"

namespace vantrell::core::exchanges::hyperliquid_api {

struct OpenOrder {
  std::string coin;
  std::string side;  // "B" bid (buy), "A" ask (sell)
  std::optional<Decimal> limit_px;
  std::optional<Decimal> orig_sz;
  std::optional<Decimal> sz;
  std::uint64_t oid = 0;
  std::optional<std::uint64_t> timestamp;  // milliseconds since the Unix epoch
  std::string order_type;
  std::optional<Decimal> trigger_px;
  bool reduce_only = false;
  std::optional<std::string> cloid;
  friend bool operator==(const OpenOrder&, const OpenOrder&) = default;
};
BOOST_DESCRIBE_STRUCT(OpenOrder, (),
                      (coin, side, limit_px, orig_sz, sz, oid, timestamp, order_type, trigger_px,
                       reduce_only, cloid))
inline void serde_record(serde::RecordBuilder<OpenOrder>& r) {
  r.name("OpenOrder");
  r.rename_all(serde::RenameRule::Camel);
  r.field(&OpenOrder::order_type).defaulted();
  r.field(&OpenOrder::reduce_only).defaulted();
}

struct MarginSummary {
  std::optional<Decimal> account_value;
  std::optional<Decimal> total_ntl_pos;
  std::optional<Decimal> total_raw_usd;
  std::optional<Decimal> total_margin_used;
  friend bool operator==(const MarginSummary&, const MarginSummary&) = default;
};
BOOST_DESCRIBE_STRUCT(MarginSummary, (),
                      (account_value, total_ntl_pos, total_raw_usd, total_margin_used))
inline void serde_record(serde::RecordBuilder<MarginSummary>& r) {
  r.name("MarginSummary");
  r.rename_all(serde::RenameRule::Camel);
}

struct AssetPosition {
  std::string coin;
  Decimal szi;  // signed size: negative for a short
  std::optional<Decimal> entry_px;
  std::optional<Decimal> liquidation_px;
  std::optional<Decimal> margin_used;
  std::optional<Decimal> position_value;
  std::optional<Decimal> unrealized_pnl;
  friend bool operator==(const AssetPosition&, const AssetPosition&) = default;
};
BOOST_DESCRIBE_STRUCT(AssetPosition, (),
                      (coin, szi, entry_px, liquidation_px, margin_used, position_value,
                       unrealized_pnl))
inline void serde_record(serde::RecordBuilder<AssetPosition>& r) {
  r.name("AssetPosition");
  r.rename_all(serde::RenameRule::Camel);
}

struct ClearinghouseState {
  MarginSummary margin_summary;
  std::vector<AssetPosition> asset_positions;
  std::optional<Decimal> withdrawable;
  friend bool operator==(const ClearinghouseState&, const ClearinghouseState&) = default;
};
BOOST_DESCRIBE_STRUCT(ClearinghouseState, (), (margin_summary, asset_positions, withdrawable))
inline void serde_record(serde::RecordBuilder<ClearinghouseState>& r) {
  r.name("ClearinghouseState");
  r.rename_all(serde::RenameRule::Camel);
  r.field(&ClearinghouseState::asset_positions).defaulted();
}

struct SpotBalance {
  std::string coin;
  std::optional<std::uint64_t> token;
  Decimal total;
  std::optional<Decimal> hold;
  std::optional<Decimal> entry_ntl;
  friend bool operator==(const SpotBalance&, const SpotBalance&) = default;
};
BOOST_DESCRIBE_STRUCT(SpotBalance, (), (coin, token, total, hold, entry_ntl))
inline void serde_record(serde::RecordBuilder<SpotBalance>& r) {
  r.name("SpotBalance");
  r.rename_all(serde::RenameRule::Camel);
}

struct SpotClearinghouseState {
  std::vector<SpotBalance> balances;
  friend bool operator==(const SpotClearinghouseState&, const SpotClearinghouseState&) = default;
};
BOOST_DESCRIBE_STRUCT(SpotClearinghouseState, (), (balances))
inline void serde_record(serde::RecordBuilder<SpotClearinghouseState>& r) {
  r.name("SpotClearinghouseState");
  r.field(&SpotClearinghouseState::balances).defaulted();
}

}  // namespace vantrell::core::exchanges::hyperliquid_api

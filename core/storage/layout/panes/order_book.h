#pragma once
// The stored state of one order-book pane: its market and account, its two preset lists, its
// cluster column, arbitrage and smart-level settings, and the order-book settings it holds
// for itself (`overridden_fields` names them, `field_overrides` holds their values; both are
// left out when the pane overrides nothing). Five keys are required:
//
//   (
//       exchange: (name: Bybit, market_type: Futures),
//       api_key: None,
//       symbol_pair: (base: "BTC", quote: "USDT"),
//       scale: 1,
//       volumes_base: (values: [Single("0.01")], active: 0),
//       volumes_quote: (values: [], active: 0),
//       cluster_enabled: false,
//       cluster_render_mode: BidPlusAsk,
//       cluster_volume_fill: None,
//       arbitrage_group: None,
//       arbitrage_direction: None,
//       sml_volume: Single(""),
//       sml_threshold_pct: None,
//       sml_sl_pct: None,
//       volume_fill: Some("0.50"),
//   )
#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/decimal/decimal.h"
#include "base/serde/codecs/decimal.h"
#include "base/serde/record.h"
#include "core/market/exchange.h"
#include "core/market/symbol.h"
#include "core/storage/settings/order_book/field_overrides.h"
#include "core/storage/settings/order_book/order_book.h"
#include "core/storage/ui_state/symbols_state.h"

namespace vantrell::core::storage::layout::panes {

// The layout's preset texts and lists, shared with the per-symbol presets store.
using storage::ui_state::symbols_state::Range;
using storage::ui_state::symbols_state::Single;
using storage::ui_state::symbols_state::ValueOrRange;
using storage::ui_state::symbols_state::Volumes;

using settings::order_book::OrderBookFieldOverrides;
using settings::order_book::RenderMode;

// A pane's side within its arbitrage group.
enum class ArbitrageDirection : std::uint8_t { Buy, Sell };
BOOST_DESCRIBE_ENUM(ArbitrageDirection, Buy, Sell)
inline void serde_record(serde::EnumBuilder<ArbitrageDirection>& e) {
  e.name("ArbitrageDirection");
}

struct OrderBookPane {
  market::Exchange exchange;
  std::optional<std::string> api_key;  // names the account; no secret is part of the record
  market::SymbolPair symbol_pair;
  std::uint64_t scale = 1;
  Volumes volumes_base;
  Volumes volumes_quote;
  bool cluster_enabled = false;
  RenderMode cluster_render_mode = RenderMode::BidPlusAsk;
  std::optional<Decimal> cluster_volume_fill;
  std::optional<std::uint8_t> arbitrage_group;
  std::optional<ArbitrageDirection> arbitrage_direction;
  ValueOrRange sml_volume = Single{};
  std::optional<Decimal> sml_threshold_pct;
  std::optional<Decimal> sml_sl_pct;
  std::optional<Decimal> volume_fill;
  std::vector<std::string> overridden_fields;  // kept as read, unknown names included
  std::optional<OrderBookFieldOverrides> field_overrides;
  friend bool operator==(const OrderBookPane&, const OrderBookPane&) = default;
};
BOOST_DESCRIBE_STRUCT(OrderBookPane, (),
                      (exchange, api_key, symbol_pair, scale, volumes_base, volumes_quote,
                       cluster_enabled, cluster_render_mode, cluster_volume_fill, arbitrage_group,
                       arbitrage_direction, sml_volume, sml_threshold_pct, sml_sl_pct, volume_fill,
                       overridden_fields, field_overrides))
void serde_record(serde::RecordBuilder<OrderBookPane>& r);

}  // namespace vantrell::core::storage::layout::panes

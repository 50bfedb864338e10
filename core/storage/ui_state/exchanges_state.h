#pragma once
// "state/exchanges.ron": the user's interface choices per exchange market: which market is
// the default, whether quote assets are hidden, and per market its default connection, its
// quote-asset filter and a scale per symbol. Not to be confused with the enabled-exchange
// list of "data/exchanges.yaml".
//
//   (
//       default: Some((
//           name: Binance,
//           market_type: Futures,
//       )),
//       hide_quote_assets: false,
//       exchanges: {
//           (
//               name: Binance,
//               market_type: Futures,
//           ): (
//               default_connection: None,
//               quote_asset_filter: Some("USDT"),
//               symbols: {
//                   "BTCUSDT": (
//                       scale: 10,
//                   ),
//               },
//           ),
//       },
//   )
//
// The store is loaded raw: the UI-state loader takes the standard steps around it, with
// default_exchanges_state() as the default.
#include <cstdint>
#include <expected>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/serde/record.h"
#include "core/market/exchange.h"
#include "core/storage/error.h"
#include "core/storage/io.h"

namespace vantrell::core::storage::ui_state {

// ---- The exchange markets the interface keeps state for ---------------------------------

// Whether the interface offers `market` of `name`: Moex only on Alor, Forex only on Xpbee,
// no spot on Bitunix, Blofin and EdgeX, nothing on Bitmart, Polymarket and Reya.
bool is_supported_market(market::ExchangeName name, market::MarketType market);

// The 39 supported markets: by exchange in declared order, then Spot, Futures, Forex, Moex.
std::vector<market::Exchange> supported_exchange_markets();

// Sorts by exchange in declared order, then market type; stable.
void sort_exchanges(std::vector<market::Exchange>& exchanges);

// ---- Records -----------------------------------------------------------------------------

namespace exchanges_state {

// The interface state of one symbol.
struct Market {
  std::uint64_t scale = 0;
  friend bool operator==(const Market&, const Market&) = default;
};
BOOST_DESCRIBE_STRUCT(Market, (), (scale))
inline void serde_record(serde::RecordBuilder<Market>& r) {
  r.name("Market");
}

// The interface state of one exchange market.
struct Exchange {
  std::optional<std::string> default_connection;
  std::optional<std::string> quote_asset_filter;
  std::map<std::string, Market> symbols;  // keyed by the symbol text
  friend bool operator==(const Exchange&, const Exchange&) = default;
};
BOOST_DESCRIBE_STRUCT(Exchange, (), (default_connection, quote_asset_filter, symbols))
inline void serde_record(serde::RecordBuilder<Exchange>& r) {
  r.name("Exchange");
}

struct Exchanges {
  std::optional<market::Exchange> default_exchange;  // stored as `default`
  bool hide_quote_assets = false;
  std::map<market::Exchange, Exchange> exchanges;
  friend bool operator==(const Exchanges&, const Exchanges&) = default;
};
BOOST_DESCRIBE_STRUCT(Exchanges, (), (default_exchange, hide_quote_assets, exchanges))
inline void serde_record(serde::RecordBuilder<Exchanges>& r) {
  r.name("Exchanges");
  r.field(&Exchanges::default_exchange).rename("default");
}

}  // namespace exchanges_state

// No default market, quote assets shown, one empty entry per supported market.
exchanges_state::Exchanges default_exchanges_state();

const Storage<exchanges_state::Exchanges>& exchanges_state_store();

// The raw load of "state/exchanges.ron": the value or the error; no default, no backup, no log.
std::expected<exchanges_state::Exchanges, StoreError> load_exchanges_state();
std::expected<void, StoreError> save_exchanges_state(const exchanges_state::Exchanges& state);

}  // namespace vantrell::core::storage::ui_state

#include "core/storage/ui_state/exchanges_state.h"

#include <algorithm>

#include "core/storage/store_table.h"

namespace vantrell::core::storage::ui_state {

using market::ExchangeName;
using market::MarketType;

bool is_supported_market(ExchangeName name, MarketType market) {
  switch (name) {
    case ExchangeName::Bitmart:
    case ExchangeName::Polymarket:
    case ExchangeName::Reya:
      return false;
    default:
      break;
  }
  switch (market) {
    case MarketType::Spot:
      return name != ExchangeName::Alor && name != ExchangeName::Xpbee &&
             name != ExchangeName::Bitunix && name != ExchangeName::Blofin &&
             name != ExchangeName::EdgeX;
    case MarketType::Futures:
      return name != ExchangeName::Alor && name != ExchangeName::Xpbee;
    case MarketType::Forex:
      return name == ExchangeName::Xpbee;
    case MarketType::Moex:
      return name == ExchangeName::Alor;
  }
  return false;
}

std::vector<market::Exchange> supported_exchange_markets() {
  static constexpr MarketType kMarkets[] = {MarketType::Spot, MarketType::Futures,
                                            MarketType::Forex, MarketType::Moex};
  std::vector<market::Exchange> out;
  for (ExchangeName name : market::all_exchange_names()) {
    for (MarketType m : kMarkets) {
      if (is_supported_market(name, m)) out.push_back({name, m});
    }
  }
  return out;
}

void sort_exchanges(std::vector<market::Exchange>& exchanges) {
  std::stable_sort(exchanges.begin(), exchanges.end());
}

exchanges_state::Exchanges default_exchanges_state() {
  exchanges_state::Exchanges state;
  std::vector<market::Exchange> markets = supported_exchange_markets();
  sort_exchanges(markets);
  for (const market::Exchange& e : markets) state.exchanges.emplace(e, exchanges_state::Exchange{});
  return state;
}

const Storage<exchanges_state::Exchanges>& exchanges_state_store() {
  static const Storage<exchanges_state::Exchanges> store(store_spec("state/exchanges.ron"));
  return store;
}

std::expected<exchanges_state::Exchanges, StoreError> load_exchanges_state() {
  return exchanges_state_store().try_load();
}

std::expected<void, StoreError> save_exchanges_state(const exchanges_state::Exchanges& state) {
  return exchanges_state_store().save(state);
}

}  // namespace vantrell::core::storage::ui_state

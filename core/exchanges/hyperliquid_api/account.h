#pragma once
// Hyperliquid reports an account as whole states (open orders, the perpetuals clearinghouse
// state, the spot clearinghouse state); every state received rebuilds the orders, positions
// and balances of the account's snapshot from scratch.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/account/registry.h"
#include "core/account/snapshot.h"
#include "core/exchanges/common/simple_ops/wallet_sessions.h"
#include "core/exchanges/hyperliquid_api/account_records.h"
#include "core/market/exchange.h"

namespace vantrell::core::exchanges::hyperliquid_api {

// Coin name -> symbol text, from Hyperliquid's spot and perpetual metadata.
using CoinSymbolMap = std::unordered_map<std::string, std::string>;

// The three rebuilt parts of an account snapshot.
struct AccountParts {
  std::map<std::string, std::map<std::string, account::AccountOrder>> orders;
  std::map<account::PositionKey, account::Position> positions;  // one-way: by symbol
  std::map<std::string, account::Balance> balances;
  friend bool operator==(const AccountParts&, const AccountParts&) = default;
};

// The conversion alone. Orders of coins without a symbol are skipped; an order whose side is
// neither "B" nor "A" is skipped and logged. Positions come only for Futures with a
// clearinghouse state (zero sizes and unknown coins skipped); balances are the one "USDC"
// balance of a Futures account, or one per coin of a Spot account (a balance whose available
// amount overflows is dropped and logged).
AccountParts hyperliquid_account_parts(const std::optional<ClearinghouseState>& clearinghouse,
                                       const std::vector<OpenOrder>& open_orders,
                                       const std::optional<SpotClearinghouseState>& spot,
                                       const CoinSymbolMap& coin_to_symbol,
                                       market::MarketType market_type);

// Rebuilds the account's orders, positions and balances in its store, when the store holds a
// snapshot (the user-data stream has initialised it; before that nothing changes), sets the
// session's account-changed flag, raises the redraw signal and mirrors the new state into the
// account's books of the registry.
void apply_hyperliquid_account(const std::optional<ClearinghouseState>& clearinghouse,
                               const std::vector<OpenOrder>& open_orders,
                               const std::optional<SpotClearinghouseState>& spot,
                               const common::simple_ops::WalletSessionHandles& session,
                               const CoinSymbolMap& coin_to_symbol, market::MarketType market_type,
                               account::OrderBookRegistry& registry, std::string_view account_key);

}  // namespace vantrell::core::exchanges::hyperliquid_api

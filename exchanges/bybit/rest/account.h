#pragma once
// Bybit's signed account endpoints (the client must hold credentials): balances, settle coins,
// positions, leverage, trading stops, open orders, cancel-all, fills and the transaction log.
// Lists walk every page (up to their page bound, past which they fail rather than come back
// short).
#include <boost/asio/awaitable.hpp>

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "exchanges/bybit/error.h"
#include "exchanges/bybit/records/account.h"
#include "exchanges/bybit/rest/http_client.h"

namespace vantrell::exchanges::bybit {

inline constexpr std::uint32_t kOpenOrderPages = 50;
inline constexpr std::uint32_t kPositionPages = 50;
inline constexpr std::uint32_t kHistoryWindowPages = 50;
// Seven days: Bybit's longest window for fills and the transaction log.
inline constexpr std::int64_t kHistoryWindowMs = 604'800'000;

// /v5/account/wallet-balance (UNIFIED): the coins of every entry, in order.
boost::asio::awaitable<std::expected<std::vector<records::Balance>, BybitError>>
get_wallet_balance(BybitHttpClient client);

// The distinct quote coins of the linear instruments in trading, in the order first met.
boost::asio::awaitable<std::expected<std::vector<std::string>, BybitError>> get_settle_coins(
    BybitHttpClient client);

// Every position of one settle coin (linear).
boost::asio::awaitable<std::expected<std::vector<records::Position>, BybitError>> get_positions(
    BybitHttpClient client, std::string settle_coin);
// Every position of every settle coin, coins fetched first, requests run together.
boost::asio::awaitable<std::expected<std::vector<records::Position>, BybitError>>
fetch_all_positions(BybitHttpClient client);

boost::asio::awaitable<std::expected<std::vector<records::PositionInfo>, BybitError>>
get_position_info(BybitHttpClient client, std::string symbol);

// Both sides to `leverage` (linear). Only retCode 0 is success.
boost::asio::awaitable<std::expected<void, BybitError>> set_leverage(BybitHttpClient client,
                                                                     std::string symbol,
                                                                     std::uint32_t leverage);
boost::asio::awaitable<std::expected<void, BybitError>> set_trading_stop(
    BybitHttpClient client, records::TradingStopRequest request);

// Open orders of a category; `filter` "Order" (regular) or "StopOrder" (conditional).
boost::asio::awaitable<std::expected<std::vector<records::AccountOrder>, BybitError>>
get_open_orders(BybitHttpClient client, records::Category category,
                std::optional<std::string> settle_coin, std::optional<std::string> filter);
// The one order with this client id (open or recent), none when Bybit lists none.
boost::asio::awaitable<std::expected<std::optional<records::AccountOrder>, BybitError>>
get_order_by_link_id(BybitHttpClient client, records::Category category, std::string symbol,
                     std::string order_link_id);
// Every open order of the market, regular and conditional (futures: per settle coin), the
// queries run together; the first error fails the whole fetch.
boost::asio::awaitable<std::expected<std::vector<records::AccountOrder>, BybitError>>
fetch_all_open_orders(BybitHttpClient client, bool futures);

// `order_filter`: spot cancels its conditional orders with "StopOrder" (none: the regular ones).
boost::asio::awaitable<std::expected<void, BybitError>> cancel_all_orders(
    BybitHttpClient client, records::Category category, std::string symbol,
    std::optional<std::string> order_filter = std::nullopt);

// One page of fills / transactions (the snapshots).
boost::asio::awaitable<std::expected<std::vector<records::AccountTrade>, BybitError>>
get_executions(BybitHttpClient client, records::Category category, std::uint32_t limit);
boost::asio::awaitable<std::expected<std::vector<records::Transaction>, BybitError>>
get_transaction_log(BybitHttpClient client, records::Category category, std::uint32_t limit,
                    std::optional<records::TransactionType> type);

// Every fill (execType Trade) of [start, end] in milliseconds, all pages.
boost::asio::awaitable<std::expected<std::vector<records::AccountTrade>, BybitError>>
get_executions_window(BybitHttpClient client, records::Category category, std::int64_t start,
                      std::int64_t end);
// Every funding settlement of [start, end], all pages.
boost::asio::awaitable<std::expected<std::vector<records::Transaction>, BybitError>>
get_transaction_log_window(BybitHttpClient client, records::Category category,
                           std::int64_t start, std::int64_t end);

}  // namespace vantrell::exchanges::bybit

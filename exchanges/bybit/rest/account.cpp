#include "exchanges/bybit/rest/account.h"

#include <set>

#include "base/async/select.h"
#include "exchanges/bybit/rest/market.h"

namespace vantrell::exchanges::bybit {

namespace {

std::string category_of(records::Category c) { return std::string(records::category_text(c)); }

template <class T>
using ListTask = boost::asio::awaitable<std::expected<std::vector<T>, BybitError>>;

// Runs the queries together; their lists in query order, or the first error in query order.
template <class T>
ListTask<T> join_lists(std::vector<ListTask<T>> queries) {
  auto results = co_await join_all(std::move(queries));
  std::vector<T> out;
  for (auto& r : results) {
    if (!r) co_return std::unexpected(std::move(r.error()));
    for (auto& item : *r) out.push_back(std::move(item));
  }
  co_return out;
}

}  // namespace

boost::asio::awaitable<std::expected<std::vector<records::Balance>, BybitError>>
get_wallet_balance(BybitHttpClient client) {
  QueryParams params{{"accountType", "UNIFIED"}};
  auto page = co_await get_signed<records::ResponseList<records::Balances>>(
      client, "/v5/account/wallet-balance", std::move(params));
  if (!page) co_return std::unexpected(std::move(page.error()));
  std::vector<records::Balance> out;
  for (auto& entry : page->list) {
    for (auto& coin : entry.coin) out.push_back(std::move(coin));
  }
  co_return out;
}

boost::asio::awaitable<std::expected<std::vector<std::string>, BybitError>> get_settle_coins(
    BybitHttpClient client) {
  BybitHttpClient pub = client.public_copy();
  auto symbols = co_await get_instruments_info(pub, true, records::SymbolStatus::Trading);
  if (!symbols) co_return std::unexpected(std::move(symbols.error()));
  std::vector<std::string> coins;
  std::set<std::string> seen;
  for (const auto& s : *symbols) {
    if (seen.insert(s.quote_coin).second) coins.push_back(s.quote_coin);
  }
  co_return coins;
}

boost::asio::awaitable<std::expected<std::vector<records::Position>, BybitError>> get_positions(
    BybitHttpClient client, std::string settle_coin) {
  QueryParams params{{"category", "linear"}, {"settleCoin", std::move(settle_coin)},
                     {"limit", "200"}};
  co_return co_await get_all_pages<records::Position>(client, "/v5/position/list",
                                                      std::move(params), true, kPositionPages);
}

boost::asio::awaitable<std::expected<std::vector<records::Position>, BybitError>>
fetch_all_positions(BybitHttpClient client) {
  auto coins = co_await get_settle_coins(client);
  if (!coins) co_return std::unexpected(std::move(coins.error()));
  std::vector<ListTask<records::Position>> queries;
  for (const auto& coin : *coins) queries.push_back(get_positions(client, coin));
  co_return co_await join_lists<records::Position>(std::move(queries));
}

boost::asio::awaitable<std::expected<std::vector<records::PositionInfo>, BybitError>>
get_position_info(BybitHttpClient client, std::string symbol) {
  QueryParams params{{"category", "linear"}, {"symbol", std::move(symbol)}};
  auto page = co_await get_signed<records::ResponseList<records::PositionInfo>>(
      client, "/v5/position/list", std::move(params));
  if (!page) co_return std::unexpected(std::move(page.error()));
  co_return std::move(page->list);
}

boost::asio::awaitable<std::expected<void, BybitError>> set_leverage(BybitHttpClient client,
                                                                     std::string symbol,
                                                                     std::uint32_t leverage) {
  records::SetLeverageRequest body;
  body.category = records::Category::Futures;
  body.symbol = std::move(symbol);
  body.buy_leverage = std::to_string(leverage);
  body.sell_leverage = body.buy_leverage;
  JsonValue json = to_body(body);
  auto r = co_await post_signed<JsonValue>(client, "/v5/position/set-leverage", std::move(json));
  if (!r) co_return std::unexpected(std::move(r.error()));
  co_return std::expected<void, BybitError>();
}

boost::asio::awaitable<std::expected<void, BybitError>> set_trading_stop(
    BybitHttpClient client, records::TradingStopRequest request) {
  JsonValue json = to_body(request);
  auto r = co_await post_signed<JsonValue>(client, "/v5/position/trading-stop", std::move(json));
  if (!r) co_return std::unexpected(std::move(r.error()));
  co_return std::expected<void, BybitError>();
}

boost::asio::awaitable<std::expected<std::vector<records::AccountOrder>, BybitError>>
get_open_orders(BybitHttpClient client, records::Category category,
                std::optional<std::string> settle_coin, std::optional<std::string> filter) {
  QueryParams params{{"category", category_of(category)}, {"limit", "50"}};
  if (settle_coin) params.emplace_back("settleCoin", *settle_coin);
  if (filter) params.emplace_back("orderFilter", *filter);
  co_return co_await get_all_pages<records::AccountOrder>(client, "/v5/order/realtime",
                                                          std::move(params), true,
                                                          kOpenOrderPages);
}

boost::asio::awaitable<std::expected<std::optional<records::AccountOrder>, BybitError>>
get_order_by_link_id(BybitHttpClient client, records::Category category, std::string symbol,
                     std::string order_link_id) {
  QueryParams params{{"category", category_of(category)},
                     {"symbol", std::move(symbol)},
                     {"orderLinkId", std::move(order_link_id)}};
  auto page = co_await get_signed<records::ResponseList<records::AccountOrder>>(
      client, "/v5/order/realtime", std::move(params));
  if (!page) co_return std::unexpected(std::move(page.error()));
  if (page->list.empty()) co_return std::optional<records::AccountOrder>();
  co_return std::optional<records::AccountOrder>(std::move(page->list.front()));
}

boost::asio::awaitable<std::expected<std::vector<records::AccountOrder>, BybitError>>
fetch_all_open_orders(BybitHttpClient client, bool futures) {
  std::vector<ListTask<records::AccountOrder>> queries;
  if (!futures) {
    queries.push_back(get_open_orders(client, records::Category::Spot, std::nullopt, "Order"));
    queries.push_back(
        get_open_orders(client, records::Category::Spot, std::nullopt, "StopOrder"));
  } else {
    auto coins = co_await get_settle_coins(client);
    if (!coins) co_return std::unexpected(std::move(coins.error()));
    for (const auto& coin : *coins) {
      queries.push_back(get_open_orders(client, records::Category::Futures, coin, "Order"));
      queries.push_back(get_open_orders(client, records::Category::Futures, coin, "StopOrder"));
    }
  }
  co_return co_await join_lists<records::AccountOrder>(std::move(queries));
}

boost::asio::awaitable<std::expected<void, BybitError>> cancel_all_orders(
    BybitHttpClient client, records::Category category, std::string symbol,
    std::optional<std::string> order_filter) {
  records::CancelAllRequest body;
  body.category = category;
  body.symbol = std::move(symbol);
  body.order_filter = std::move(order_filter);
  JsonValue json = to_body(body);
  auto r = co_await post_signed<records::ResponseList<records::CancelOrderResponse>>(
      client, "/v5/order/cancel-all", std::move(json));
  if (!r) co_return std::unexpected(std::move(r.error()));
  co_return std::expected<void, BybitError>();
}

boost::asio::awaitable<std::expected<std::vector<records::AccountTrade>, BybitError>>
get_executions(BybitHttpClient client, records::Category category, std::uint32_t limit) {
  QueryParams params{{"category", category_of(category)}, {"limit", std::to_string(limit)}};
  auto page = co_await get_signed<records::ResponseList<records::AccountTrade>>(
      client, "/v5/execution/list", std::move(params));
  if (!page) co_return std::unexpected(std::move(page.error()));
  co_return std::move(page->list);
}

boost::asio::awaitable<std::expected<std::vector<records::Transaction>, BybitError>>
get_transaction_log(BybitHttpClient client, records::Category category, std::uint32_t limit,
                    std::optional<records::TransactionType> type) {
  QueryParams params{{"category", category_of(category)}, {"limit", std::to_string(limit)}};
  if (type) {
    params.emplace_back("type", *type == records::TransactionType::Trade ? "TRADE" : "SETTLEMENT");
  }
  auto page = co_await get_signed<records::ResponseList<records::Transaction>>(
      client, "/v5/account/transaction-log", std::move(params));
  if (!page) co_return std::unexpected(std::move(page.error()));
  co_return std::move(page->list);
}

boost::asio::awaitable<std::expected<std::vector<records::AccountTrade>, BybitError>>
get_executions_window(BybitHttpClient client, records::Category category, std::int64_t start,
                      std::int64_t end) {
  QueryParams params{{"category", category_of(category)},
                     {"startTime", std::to_string(start)},
                     {"endTime", std::to_string(end)},
                     {"limit", "100"}};
  auto all = co_await get_all_pages<records::AccountTrade>(
      client, "/v5/execution/list", std::move(params), true, kHistoryWindowPages);
  if (!all) co_return std::unexpected(std::move(all.error()));
  std::vector<records::AccountTrade> trades;
  for (auto& t : *all) {
    if (t.exec_type == records::ExecType::Trade) trades.push_back(std::move(t));
  }
  co_return trades;
}

boost::asio::awaitable<std::expected<std::vector<records::Transaction>, BybitError>>
get_transaction_log_window(BybitHttpClient client, records::Category category,
                           std::int64_t start, std::int64_t end) {
  QueryParams params{{"category", category_of(category)},
                     {"type", "SETTLEMENT"},
                     {"startTime", std::to_string(start)},
                     {"endTime", std::to_string(end)},
                     {"limit", "50"}};
  co_return co_await get_all_pages<records::Transaction>(
      client, "/v5/account/transaction-log", std::move(params), true, kHistoryWindowPages);
}

}  // namespace vantrell::exchanges::bybit

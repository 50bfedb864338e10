#include "exchanges/bybit/rest/market.h"

#include "exchanges/bybit/records/server_time.h"

namespace vantrell::exchanges::bybit {

namespace {
std::string category(bool linear) { return std::string(linear ? "linear" : "spot"); }
}  // namespace

boost::asio::awaitable<std::expected<DateTime, BybitError>> get_server_time(
    BybitHttpClient client) {
  BybitHttpClient pub = client.public_copy();
  auto t = co_await get_public<records::ServerTime>(pub, "/v5/market/time", {});
  if (!t) co_return std::unexpected(std::move(t.error()));
  co_return DateTime::from_timestamp_nanos(t->time_nano);
}

std::shared_ptr<exchange_core::ServerTimeProvider> bybit_time_provider(BybitHttpClient client) {
  return std::make_shared<exchange_core::FunctionTimeProvider>(
      [client = std::move(client)]() -> boost::asio::awaitable<std::expected<DateTime, ErrorBox>> {
        auto t = co_await get_server_time(client);
        if (!t) co_return std::unexpected(ErrorBox(std::move(t.error())));
        co_return *t;
      });
}

boost::asio::awaitable<std::expected<std::vector<records::Symbol>, BybitError>>
get_instruments_info(BybitHttpClient client, bool linear, records::SymbolStatus status) {
  const char* status_text = status == records::SymbolStatus::Trading     ? "Trading"
                            : status == records::SymbolStatus::PreLaunch ? "PreLaunch"
                                                                         : "Closed";
  QueryParams params{{"category", category(linear)}, {"status", status_text}, {"limit", "1000"}};
  co_return co_await get_all_pages<records::Symbol>(client, "/v5/market/instruments-info",
                                                    std::move(params), false, kInstrumentPages);
}

boost::asio::awaitable<std::expected<std::vector<records::Ticker>, BybitError>> get_tickers(
    BybitHttpClient client, bool linear) {
  QueryParams params{{"category", category(linear)}};
  auto page = co_await get_public<records::ResponseList<records::Ticker>>(
      client, "/v5/market/tickers", std::move(params));
  if (!page) co_return std::unexpected(std::move(page.error()));
  co_return std::move(page->list);
}

boost::asio::awaitable<std::expected<records::Ticker, BybitError>> get_ticker(
    BybitHttpClient client, bool linear, std::string symbol) {
  QueryParams params{{"category", category(linear)}, {"symbol", std::move(symbol)}};
  auto page = co_await get_public<records::ResponseList<records::Ticker>>(
      client, "/v5/market/tickers", std::move(params));
  if (!page) co_return std::unexpected(std::move(page.error()));
  if (page->list.empty()) co_return std::unexpected(BybitError(cases::EmptyResponse{}));
  co_return std::move(page->list.back());
}

boost::asio::awaitable<std::expected<std::vector<records::Kline>, BybitError>> get_klines(
    BybitHttpClient client, bool linear, std::string symbol, std::string interval,
    std::uint32_t limit, std::optional<std::int64_t> start, std::optional<std::int64_t> end) {
  QueryParams params{{"category", category(linear)},
                     {"symbol", std::move(symbol)},
                     {"interval", std::move(interval)},
                     {"limit", std::to_string(limit)}};
  if (start) params.emplace_back("start", std::to_string(*start));
  if (end) params.emplace_back("end", std::to_string(*end));
  auto page = co_await get_public<records::ResponseList<records::Kline>>(
      client, "/v5/market/kline", std::move(params));
  if (!page) co_return std::unexpected(std::move(page.error()));
  co_return std::move(page->list);
}

boost::asio::awaitable<std::expected<std::vector<records::RiskLimitTier>, BybitError>>
get_risk_limit(BybitHttpClient client, bool linear, std::string symbol) {
  QueryParams params{{"category", category(linear)}, {"symbol", std::move(symbol)}};
  auto page = co_await get_public<records::ResponseList<records::RiskLimitTier>>(
      client, "/v5/market/risk-limit", std::move(params));
  if (!page) co_return std::unexpected(std::move(page.error()));
  co_return std::move(page->list);
}

boost::asio::awaitable<std::expected<std::vector<records::PublicTrade>, BybitError>>
get_recent_trades(BybitHttpClient client, bool linear, std::string symbol, std::uint32_t limit) {
  QueryParams params{{"category", category(linear)},
                     {"symbol", std::move(symbol)},
                     {"limit", std::to_string(limit)}};
  auto page = co_await get_public<records::ResponseList<records::PublicTrade>>(
      client, "/v5/market/recent-trade", std::move(params));
  if (!page) co_return std::unexpected(std::move(page.error()));
  co_return std::move(page->list);
}

boost::asio::awaitable<std::expected<records::OrderBook, BybitError>> get_order_book(
    BybitHttpClient client, bool linear, std::string symbol, std::uint32_t limit) {
  QueryParams params{{"category", category(linear)},
                     {"symbol", std::move(symbol)},
                     {"limit", std::to_string(limit)}};
  co_return co_await get_public<records::OrderBook>(client, "/v5/market/orderbook",
                                                    std::move(params));
}

}  // namespace vantrell::exchanges::bybit

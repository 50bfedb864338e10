#include "core/exchanges/binance_api/adapter.h"
#include "core/exchanges/common/adapter_client.h"

#include <fmt/format.h>

#include <limits>

#include <boost/asio/this_coro.hpp>

#include "base/log/log.h"
#include "core/exchanges/api/pending_async.h"
#include "core/exchanges/binance_api/market_streams.h"
#include "core/exchanges/binance_api/symbols.h"
#include "exchanges/binance/rest/account.h"
#include "exchanges/binance/rest/http_client.h"
#include "exchanges/binance/rest/market.h"
#include "core/exchanges/binance_api/order_command_stream.h"
#include "core/stream/start.h"
#include "exchanges/binance/rest/endpoints.h"
#include "exchanges/binance/ws/ws.h"
#include "exchanges/exchange-core/rest/proxy_client_cache.h"
#include "exchanges/exchange-core/rest/shared_client.h"

namespace vantrell::core::exchanges::binance_api {

namespace binance = ::vantrell::exchanges::binance;

namespace {

constexpr std::string_view kLogTarget = "vantrell_core::exchanges::binance_api";

binance::BinanceMarket connector_market(MarketType market) {
  return market == MarketType::Spot ? binance::BinanceMarket::Spot
                                    : binance::BinanceMarket::Futures;
}

constexpr OrderType kSpotOrderTypes[] = {OrderType::Limit, OrderType::Market,
                                         OrderType::StopMarket, OrderType::StopLimit};
constexpr OrderType kFuturesOrderTypes[] = {OrderType::Limit, OrderType::Market,
                                            OrderType::StopMarket, OrderType::StopLimit,
                                            OrderType::TrailingStop};

constexpr TimeFrame tf(TimeUnit unit, std::uint32_t n) { return TimeFrame{unit, n}; }
constexpr TimeFrame kSpotTimeFrames[] = {
    tf(TimeUnit::Second, 1), tf(TimeUnit::Minute, 1), tf(TimeUnit::Minute, 3),
    tf(TimeUnit::Minute, 5), tf(TimeUnit::Minute, 15), tf(TimeUnit::Minute, 30),
    tf(TimeUnit::Hour, 1),   tf(TimeUnit::Hour, 2),   tf(TimeUnit::Hour, 4),
    tf(TimeUnit::Hour, 6),   tf(TimeUnit::Hour, 8),   tf(TimeUnit::Hour, 12),
    tf(TimeUnit::Day, 1),    tf(TimeUnit::Day, 3),    tf(TimeUnit::Week, 1),
    tf(TimeUnit::Month, 1)};

ErrorBox box(binance::BinanceError error) { return ErrorBox(std::move(error)); }

}  // namespace

namespace {
// A whole leverage within 32 bits; none for another value.
std::optional<std::uint32_t> whole_leverage(const Decimal& value) {
  if (!value.is_integer()) return std::nullopt;
  const auto whole = value.to_u64();
  if (!whole || *whole > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
  return static_cast<std::uint32_t>(*whole);
}
}  // namespace

// The funding of a premium-index reply: none without a last funding rate; the next funding
// time only when it lies after the epoch.
ApiResult<std::optional<FundingRate>> funding_from_premium_index(const binance::records::PremiumIndex& index) {
  if (!index.lastFundingRate || index.lastFundingRate->empty()) {
    return std::optional<FundingRate>{};
  }
  auto rate = Decimal::from_str(*index.lastFundingRate);
  if (!rate) {
    return std::unexpected(ErrorBox::from_text(
        fmt::format("Invalid lastFundingRate: {}", *index.lastFundingRate)));
  }
  FundingRate out;
  out.symbol = index.symbol;
  out.rate = *rate;
  if (index.nextFundingTime > 0) {
    out.next_funding_time = DateTime::from_timestamp_millis(index.nextFundingTime);
  }
  return std::optional<FundingRate>(std::move(out));
}

// ---- symbols --------------------------------------------------------------------------------

Awaitable<ApiResult<std::vector<Symbol>>> load_binance_symbols(
    MarketType market, std::shared_ptr<exchange_core::ProxyClientCache> client) {
  auto info = co_await binance::get_exchange_info(connector_market(market), client);
  if (!info) co_return std::unexpected(box(std::move(info.error())));
  auto symbols = market == MarketType::Spot ? spot_symbols_from_info(*info)
                                            : futures_symbols_from_info(*info);
  if (!symbols) co_return std::unexpected(ErrorBox::from_text(std::move(symbols.error())));
  sort_symbols(*symbols);
  co_return std::move(*symbols);
}

// ---- the adapter ----------------------------------------------------------------------------

BinanceApi::BinanceApi(MarketType market, std::vector<Symbol> symbols,
                       std::shared_ptr<exchange_core::ProxyClientCache> client,
                       std::shared_ptr<ProxyProvider> provider)
    : market_(market),
      symbols_(std::move(symbols)),
      client_(std::move(client)),
      provider_(std::move(provider)),
      market_streams_(std::make_shared<BinanceMarketStreams>(market_, client_, provider_,
                                                             registry_.registry)) {}

BinanceApi::~BinanceApi() = default;

void BinanceApi::report(std::string_view api_key, std::string symbol, std::string message) {
  events_->push(AccountEvent{std::string(api_key), std::move(symbol), std::move(message)});
  request_redraw();
}

std::span<const Symbol> BinanceApi::symbols() const { return symbols_; }

Pending<std::vector<Symbol>> BinanceApi::fetch_symbols() {
  return spawn_pending<std::vector<Symbol>>(load_binance_symbols(market_, client_));
}

void BinanceApi::set_symbols(std::vector<Symbol> symbols) { symbols_ = std::move(symbols); }

std::span<const OrderType> BinanceApi::supported_order_types() const {
  if (market_ == MarketType::Spot) return kSpotOrderTypes;
  return kFuturesOrderTypes;
}

std::span<const TimeFrame> BinanceApi::supported_timeframes() const {
  std::span<const TimeFrame> all(kSpotTimeFrames);
  if (market_ == MarketType::Spot) return all;
  return all.subspan(1);  // futures candles start at one minute
}

Pending<Decimal> BinanceApi::fetch_last_price(std::string_view symbol) {
  auto body = [](binance::BinanceMarket market, std::shared_ptr<exchange_core::ProxyClientCache> c,
                 std::string symbol) -> Awaitable<ApiResult<Decimal>> {
    auto price = co_await binance::get_ticker_price(market, std::move(c), std::move(symbol));
    if (!price) co_return std::unexpected(box(std::move(price.error())));
    co_return price->price;
  };
  return spawn_pending<Decimal>(body(connector_market(market_), client_, std::string(symbol)));
}

// subscribe_order_book, subscribe_chart, subscribe_tickers and the market requests:
// market_api.cpp.

ApiResult<void> BinanceApi::unsubscribe_chart(const ChartUnsubscribe& chart) {
  return common::release_chart(chart);
}

Pending<std::uint32_t> BinanceApi::fetch_leverage(std::string_view api_key,
                                                  const SymbolPair& pair) {
  auto session = find_session(api_key);
  if (!session || !session->auth) return Pending<std::uint32_t>::failed(kApiKeyNotFound);
  if (market_ == MarketType::Spot) return Pending<std::uint32_t>::failed(kSpotLeverageRefusal);
  auto body = [](std::shared_ptr<const binance::BinanceAuth> auth,
                 std::string symbol) -> Awaitable<ApiResult<std::uint32_t>> {
    auto reply = co_await binance::fetch_symbol_config(*auth, symbol);
    if (!reply) co_return std::unexpected(box(std::move(reply.error())));
    if (reply->empty()) {
      co_return std::unexpected(box(binance::BinanceError(exchange_core::cases::EmptyResponse{})));
    }
    const Decimal& value = reply->back().leverage;  // the last entry counts
    const auto whole = whole_leverage(value);
    if (!whole) {
      co_return std::unexpected(
          ErrorBox::from_text(fmt::format("Invalid leverage: {}", value.to_string())));
    }
    co_return *whole;
  };
  return spawn_pending<std::uint32_t>(body(session->auth, binance_symbol(pair)));
}

Pending<void> BinanceApi::set_leverage(std::string_view api_key, const SymbolPair& pair,
                                       std::uint32_t leverage) {
  auto session = find_session(api_key);
  if (!session || !session->auth) return Pending<void>::failed(kApiKeyNotFound);
  if (market_ == MarketType::Spot) return Pending<void>::failed(kSpotLeverageRefusal);
  auto body = [](std::shared_ptr<const binance::BinanceAuth> auth, std::string symbol,
                 std::uint32_t leverage) -> Awaitable<ApiResult<void>> {
    auto reply = co_await binance::change_leverage(*auth, symbol, leverage);
    if (!reply) co_return std::unexpected(box(std::move(reply.error())));
    // Counts as done only when the exchange reports the leverage asked for.
    if (whole_leverage(reply->leverage) != leverage) {
      co_return std::unexpected(ErrorBox::from_text(fmt::format(
          "Leverage for {} is {}, not {}", symbol, reply->leverage.to_string(), leverage)));
    }
    co_return ApiResult<void>{};
  };
  return spawn_pending<void>(body(session->auth, binance_symbol(pair), leverage));
}

void BinanceApi::reverse_position(std::string_view api_key, ReversePosition request) {
  auto channel = order_channel(api_key);
  if (!channel) {
    report(api_key, request.symbol, std::string(kApiKeyNotFound));
    return;
  }
  trading::PlaceOrder close;
  close.pair = request.pair;
  close.qty = request.close_qty;
  close.side = request.close_side;
  close.order_type = OrderType::Market;
  close.market_type = market_;
  close.reduce_only = market_ != MarketType::Spot;
  trading::PlaceOrder open = close;
  open.qty = request.open_qty;
  open.reduce_only = false;
  channel->reverse(close, std::move(open));
}

// place_order, place_oco_order, cancel_orders, cancel_all and the position-close clean-up:
// order_routes.cpp.

// Sessions, sign-in, account reads and histories: account_ops.cpp.

std::vector<AccountEvent> BinanceApi::take_pending_events() { return events_->take(); }

Pending<std::optional<FundingRate>> BinanceApi::fetch_funding_rate(std::string_view symbol) {
  if (market_ == MarketType::Spot) {
    return Pending<std::optional<FundingRate>>::ready(std::optional<FundingRate>{});
  }
  auto body = [](std::shared_ptr<exchange_core::ProxyClientCache> client,
                 std::string symbol) -> Awaitable<ApiResult<std::optional<FundingRate>>> {
    auto index = co_await binance::get_premium_index(client, symbol);
    if (!index) co_return std::unexpected(box(std::move(index.error())));
    co_return funding_from_premium_index(*index);
  };
  return spawn_pending<std::optional<FundingRate>>(body(client_, std::string(symbol)));
}

// ---- registration ---------------------------------------------------------------------------

namespace {

Awaitable<AdapterResult> construct_binance(AdapterInputs inputs, BinanceAdapterOptions options) {
  const MarketType market = inputs.exchange.market_type;
  if (market != MarketType::Spot && market != MarketType::Futures) {
    co_return std::unexpected(ErrorBox::from_text("Binance trades only spot and futures"));
  }
  auto executor = co_await boost::asio::this_coro::executor;
  auto built = common::make_adapter_client(executor, inputs.provider, options.http);
  if (!built) co_return std::unexpected(std::move(built.error()));
  const std::shared_ptr<ProxyProvider> provider = built->provider;
  std::shared_ptr<exchange_core::ProxyClientCache> client = built->client;
  std::vector<Symbol> symbols;
  if (inputs.cached_symbols) {
    symbols = std::move(*inputs.cached_symbols);
  } else {
    auto loaded = co_await load_binance_symbols(market, client);
    if (!loaded) co_return std::unexpected(std::move(loaded.error()));
    symbols = std::move(*loaded);
  }
  {
    const Span span =
        VSPAN_INFO(kLogTarget, "Exchange API initialization",
                   kv("exchange", market == MarketType::Spot ? "Binance Spot" : "Binance Futures"));
    const auto entered = span.enter();
    VLOG_INFO(kLogTarget, "Loaded symbols", kv("count", symbols.size()));
  }
  auto made = std::make_unique<BinanceApi>(market, std::move(symbols), std::move(client), provider);
  made->start_sign_ins(std::move(inputs.connections));
  AdapterBox adapter = std::move(made);
  co_return std::move(adapter);
}

}  // namespace

void register_binance_adapter(AdapterRegistry& registry, BinanceAdapterOptions options) {
  AdapterEntry entry;
  entry.exchange = ExchangeName::Binance;
  entry.construct = [options](AdapterInputs inputs) {
    return construct_binance(std::move(inputs), options);
  };
  registry.add(std::move(entry));
}

}  // namespace vantrell::core::exchanges::binance_api

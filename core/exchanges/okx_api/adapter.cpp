#include "core/exchanges/okx_api/adapter.h"
#include "core/exchanges/common/adapter_client.h"

#include <fmt/format.h>

#include <array>

#include "base/async/runtime.h"
#include "base/async/select.h"
#include "base/log/log.h"
#include "core/exchanges/api/metadata.h"
#include "core/exchanges/api/pending_async.h"
#include "core/exchanges/okx_api/market_data.h"
#include "core/exchanges/okx_api/market_streams.h"
#include "exchanges/exchange-core/rest/proxy_client_cache.h"
#include "exchanges/exchange-core/rest/shared_client.h"
#include "exchanges/okx/rest/account.h"
#include "exchanges/okx/rest/market.h"

namespace vantrell::core::exchanges::okx_api {

namespace {

constexpr std::string_view kLogTarget = "vantrell_core::exchanges::okx_api";

constexpr std::array<OrderType, 4> kSpotOrderTypes = {OrderType::Limit, OrderType::Market,
                                                      OrderType::StopMarket, OrderType::StopLimit};
constexpr std::array<OrderType, 5> kFuturesOrderTypes = {
    OrderType::Limit, OrderType::Market, OrderType::StopMarket, OrderType::StopLimit,
    OrderType::TrailingStop};

std::string no_active_connection_text(std::string_view api_key) {
  return fmt::format("No active connection for API key {}", stream::log_safe_key(api_key));
}

void shut_down(const OkxSession& session) {
  if (session.stopped) session.stopped->store(true, std::memory_order_release);
  session.user_data.cells().mark_stale_and_notify();
  if (session.link) session.link->set(std::nullopt);
}

}  // namespace

// ---- instruments ----------------------------------------------------------------------------

Awaitable<ApiResult<okx::records::OkxCachedMetadata>> load_okx_instruments(
    MarketType market, std::shared_ptr<exchange_core::ProxyClientCache> client) {
  if (market == MarketType::Spot) {
    auto op = okx::fetch_spot_instruments(std::move(client));
    auto list = co_await std::move(op);
    if (!list) co_return std::unexpected(box(std::move(list.error())));
    co_return okx::records::OkxCachedMetadata(okx::records::SpotMetadata{std::move(*list)});
  }
  auto op = okx::fetch_swap_instruments(std::move(client));
  auto list = co_await std::move(op);
  if (!list) co_return std::unexpected(box(std::move(list.error())));
  co_return okx::records::OkxCachedMetadata(okx::records::SwapMetadata{std::move(*list)});
}

OkxApi::OkxApi(MarketType market, OkxInstruments instruments,
               std::shared_ptr<exchange_core::ProxyClientCache> client,
               std::shared_ptr<ProxyProvider> provider)
    : market_(market),
      client_(std::move(client)),
      provider_(std::move(provider)),
      symbols_(symbols_of(instruments.cached)),
      instruments_(std::move(instruments)),
      pending_instruments_(
          std::make_shared<std::optional<okx::records::OkxCachedMetadata>>()),
      sessions_(std::make_shared<common::SessionList<OkxSession>>(shut_down)) {
  market_streams_ = std::make_shared<OkxMarketStreams>(market_, client_, provider_, registry_);
}

OkxApi::~OkxApi() = default;

void OkxApi::report(std::string_view api_key, std::string symbol, std::string message) {
  VLOG_WARN(kLogTarget, "OKX order failed", kv("symbol", symbol), kv("error", message));
  events_->push(AccountEvent{std::string(api_key), std::move(symbol), std::move(message)});
  request_redraw();
}

std::span<const Symbol> OkxApi::symbols() const { return symbols_; }

Pending<std::vector<Symbol>> OkxApi::fetch_symbols() {
  auto body = [](MarketType market, std::shared_ptr<exchange_core::ProxyClientCache> client,
                 std::shared_ptr<std::optional<okx::records::OkxCachedMetadata>> pending,
                 std::shared_ptr<std::mutex> mutex) -> Awaitable<ApiResult<std::vector<Symbol>>> {
    auto loaded = co_await load_okx_instruments(market, std::move(client));
    if (!loaded) co_return std::unexpected(std::move(loaded.error()));
    std::vector<Symbol> symbols = symbols_of(*loaded);
    std::lock_guard lock(*mutex);
    *pending = std::move(*loaded);
    co_return symbols;
  };
  return spawn_pending<std::vector<Symbol>>(
      body(market_, client_, pending_instruments_, pending_mutex_));
}

void OkxApi::set_symbols(std::vector<Symbol> symbols) {
  std::optional<okx::records::OkxCachedMetadata> taken;
  {
    std::lock_guard lock(*pending_mutex_);
    taken = std::exchange(*pending_instruments_, std::nullopt);
  }
  std::lock_guard lock(instruments_mutex_);
  if (taken) instruments_ = index_instruments(std::move(*taken));
  symbols_ = std::move(symbols);
}

std::optional<std::string> OkxApi::export_metadata() const {
  std::lock_guard lock(instruments_mutex_);
  auto text = to_json(instruments_.cached);
  if (text.empty()) return std::nullopt;
  return text;
}

std::span<const OrderType> OkxApi::supported_order_types() const {
  if (market_ == MarketType::Spot) return kSpotOrderTypes;
  return kFuturesOrderTypes;
}

std::span<const TimeFrame> OkxApi::supported_timeframes() const { return okx_time_frames(); }

std::optional<Symbol> OkxApi::find_symbol(std::string_view symbol) const {
  std::lock_guard lock(instruments_mutex_);
  for (const auto& s : symbols_) {
    if (s.symbol == symbol) return s;
  }
  return std::nullopt;
}

std::optional<OkxContractSpec> OkxApi::contract_spec(std::string_view symbol) const {
  std::lock_guard lock(instruments_mutex_);
  auto it = instruments_.contract_specs.find(symbol);
  if (it == instruments_.contract_specs.end()) return std::nullopt;
  return it->second;
}

std::int64_t OkxApi::inst_id_code(std::string_view symbol) const {
  std::lock_guard lock(instruments_mutex_);
  auto it = instruments_.inst_id_codes.find(symbol);
  return it == instruments_.inst_id_codes.end() ? 0 : it->second;
}

ContractValues OkxApi::contract_values() const {
  auto values = std::make_shared<std::map<std::string, Decimal, std::less<>>>();
  std::lock_guard lock(instruments_mutex_);
  for (const auto& [symbol, spec] : instruments_.contract_specs) values->emplace(symbol, spec.ct_val);
  return values;
}

// ---- market data ----------------------------------------------------------------------------

Pending<Decimal> OkxApi::fetch_last_price(std::string_view symbol) {
  auto found = find_symbol(symbol);
  if (!found) return Pending<Decimal>::ready(std::unexpected(ErrorBox::from_text("Symbol not found")));
  return spawn_pending<Decimal>(fetch_last_price_body(client_, okx_inst_id(found->pair, market_)));
}

Pending<std::vector<MarketTrade>> OkxApi::fetch_recent_trades(std::string_view symbol,
                                                              std::uint32_t limit) {
  auto found = find_symbol(symbol);
  if (!found) return Pending<std::vector<MarketTrade>>::ready(std::vector<MarketTrade>{});
  return spawn_pending<std::vector<MarketTrade>>(fetch_recent_trades_body(
      client_, okx_inst_id(found->pair, market_), limit, contract_value(contract_values(), symbol)));
}

Pending<std::vector<Candle>> OkxApi::fetch_klines(std::string_view, TimeFrame, std::uint32_t) {
  // Charts seed from the candle history (fetch_kline_history).
  return Pending<std::vector<Candle>>::ready(std::vector<Candle>{});
}

Pending<std::vector<Candle>> OkxApi::fetch_kline_history(std::string_view symbol,
                                                         TimeFrame time_frame, DateTime end_time,
                                                         std::uint32_t limit) {
  auto found = find_symbol(symbol);
  if (!found) return Pending<std::vector<Candle>>::ready(std::vector<Candle>{});
  return spawn_pending<std::vector<Candle>>(fetch_kline_history_body(
      client_, okx_inst_id(found->pair, market_), time_frame, end_time, limit,
      contract_value(contract_values(), symbol)));
}

Pending<std::vector<Ticker>> OkxApi::fetch_tickers() {
  return spawn_pending<std::vector<Ticker>>(fetch_tickers_body(client_, market_));
}

Pending<std::optional<FundingRate>> OkxApi::fetch_funding_rate(std::string_view symbol) {
  auto found = find_symbol(symbol);
  if (market_ == MarketType::Spot || !found) {
    return Pending<std::optional<FundingRate>>::ready(std::optional<FundingRate>{});
  }
  return spawn_pending<std::optional<FundingRate>>(fetch_funding_rate_body(
      client_, std::string(symbol), okx_inst_id(found->pair, market_)));
}

Pending<std::vector<LeverageBracket>> OkxApi::get_leverage_brackets(std::string_view,
                                                                    const SymbolPair& pair) {
  if (market_ == MarketType::Spot) {
    return Pending<std::vector<LeverageBracket>>::ready(std::vector<LeverageBracket>{});
  }
  return spawn_pending<std::vector<LeverageBracket>>(fetch_leverage_brackets_body(
      client_, pair.base + "-" + pair.quote,
      contract_value(contract_values(), okx_symbol_name(pair))));
}

// ---- sessions -------------------------------------------------------------------------------

std::optional<OkxSession> OkxApi::find_session(std::string_view api_key) const {
  return sessions_->find(api_key);
}

OkxSession OkxApi::open_session(std::string api_key, SharedAuth auth) const {
  OkxSession session;
  session.api_key = std::move(api_key);
  session.auth = std::move(auth);
  session.orders =
      std::make_shared<common::UnconfirmedOrders>(registry_, session.api_key, events_);
  return session;
}

void OkxApi::install_session(OkxSession session, bool start_stream) {
  if (!session.orders) {
    session.orders =
        std::make_shared<common::UnconfirmedOrders>(registry_, session.api_key, events_);
  }
  if (start_stream && !session.user_data_stream && Runtime::current()) {
    UserDataContext context;
    context.market = market_;
    context.auth = session.auth;
    context.api_key = session.api_key;
    context.registry = registry_;
    context.contract_values = contract_values();
    context.link = session.link;
    context.stopped = session.stopped;
    auto handle = start_user_data_stream(session.user_data, std::move(context));
    session.user_data_stream =
        std::make_shared<stream::StreamHandle<std::optional<common::AccountSnapshot>>>(
            std::move(handle));
  }
  sessions_->install(std::move(session));
}

namespace {

// The credentials check of a sign-in: the clock offset, then a signed balance read.
Awaitable<ApiResult<SharedAuth>> sign_in(Connection connection,
                                         std::shared_ptr<exchange_core::ProxyClientCache> client) {
  okx::OkxCredentials credentials{connection.api_key, connection.api_secret,
                                  connection.passphrase, false};
  auto starting = okx::start_okx_auth(std::move(credentials), std::move(client));
  auto auth = co_await std::move(starting);
  if (!auth) co_return std::unexpected(box(std::move(auth.error())));
  auto probe_op = okx::fetch_balance(*auth);
  auto probe = co_await std::move(probe_op);
  if (!probe) co_return std::unexpected(box(std::move(probe.error())));
  co_return std::make_shared<const okx::OkxAuth>(std::move(*auth));
}

}  // namespace

void OkxApi::start_sign_ins(std::vector<Connection> connections) {
  if (!Runtime::current() || connections.empty()) return;
  auto body = [](OkxApi* self, std::vector<Connection> connections) -> Awaitable<void> {
    std::size_t ok = 0;
    for (auto& c : common::first_connection_per_key(std::move(connections))) {
      std::string key = c.api_key;
      auto signing = sign_in(std::move(c), self->client_);
      auto auth = co_await std::move(signing);
      if (!auth) {
        VLOG_WARN(kLogTarget, "Failed to initialize auth", kv("api_key", stream::log_safe_key(key)),
                  kv("error", auth.error().to_string()));
        continue;
      }
      OkxSession session = self->open_session(key, std::move(*auth));
      self->install_session(std::move(session));
      ++ok;
    }
    VLOG_INFO(kLogTarget, "Auths initialized", kv("count", ok));
  };
  // The adapter outlives its start-up sign-ins: the program drops adapters only at exit,
  // after the runtime has stopped.
  spawn(body(this, std::move(connections))).detach();
}

Pending<void> OkxApi::prepare_auth(Connection connection) {
  auto body = [](Connection connection, std::shared_ptr<exchange_core::ProxyClientCache> client,
                 std::shared_ptr<common::PreparedAuth<OkxSession>> prepared,
                 OkxSession blank) -> Awaitable<ApiResult<void>> {
    std::string key = connection.api_key;
    auto signing = sign_in(std::move(connection), std::move(client));
    auto auth = co_await std::move(signing);
    if (!auth) co_return std::unexpected(std::move(auth.error()));
    blank.api_key = std::move(key);
    blank.auth = std::move(*auth);
    prepared->prepare(std::move(blank));
    co_return ApiResult<void>{};
  };
  return spawn_pending<void>(body(std::move(connection), client_, prepared_, OkxSession{}));
}

ApiResult<void> OkxApi::add_auth(std::string_view api_key) {
  return prepared_->promote(api_key, [this](OkxSession session) {
    install_session(std::move(session));
  });
}

ApiResult<void> OkxApi::remove_auth(std::string_view api_key) {
  sessions_->remove(api_key);
  return {};
}

ApiResult<TradeWorkerHandle> OkxApi::start_trade_worker(std::string_view api_key,
                                                        TradeWorkerInputs) {
  // Orders go straight from place_order to the account's private connection; there is no
  // worker of its own to start.
  if (!find_session(api_key)) {
    return std::unexpected(ErrorBox::from_text(no_active_connection_text(api_key)));
  }
  return TradeWorkerHandle{};
}

std::optional<account::AccountSnapshot> OkxApi::take_account_snapshot(std::string_view api_key) {
  auto session = find_session(api_key);
  if (!session) return std::nullopt;
  return common::take_account_update(session->user_data);
}

std::optional<AccountSessionHandles> OkxApi::account_session(std::string_view api_key) {
  auto session = find_session(api_key);
  if (!session) return std::nullopt;
  AccountSessionHandles handles;
  handles.books = registry_;
  handles.changed = session->user_data.updated;
  handles.user_data = session->user_data;
  const bool live = session->user_data.status() == stream::StreamStatus::Live &&
                    session->link && session->link->get().has_value();
  handles.connected = std::make_shared<std::atomic<bool>>(live);
  return handles;
}

std::vector<std::string> OkxApi::api_keys() const {
  std::vector<std::string> out;
  for (const auto& s : sessions_->all()) out.push_back(s.api_key);
  return out;
}

std::vector<std::pair<std::string, bool>> OkxApi::connection_states() const {
  std::vector<std::pair<std::string, bool>> out;
  for (const auto& s : sessions_->all()) {
    const bool live = s.user_data.status() == stream::StreamStatus::Live && s.link &&
                      s.link->get().has_value();
    out.emplace_back(s.api_key, live);
  }
  return out;
}

bool OkxApi::take_auth_changes() {
  bool any = sessions_->take_changed();
  for (const auto& s : sessions_->all()) any = s.user_data.take_status_changed() || any;
  return any;
}

bool OkxApi::is_ready() const { return !leverage_blocked_->load(std::memory_order_acquire); }

std::vector<AccountEvent> OkxApi::take_pending_events() { return events_->take(); }

// ---- registration ---------------------------------------------------------------------------

namespace {

Awaitable<AdapterResult> construct_okx(AdapterInputs inputs, OkxAdapterOptions options) {
  const MarketType market = inputs.exchange.market_type;
  if (market != MarketType::Spot && market != MarketType::Futures) {
    co_return std::unexpected(ErrorBox::from_text("OKX trades only spot and perpetual swaps"));
  }
  auto executor = co_await boost::asio::this_coro::executor;
  auto built = common::make_adapter_client(executor, inputs.provider, options.http);
  if (!built) co_return std::unexpected(std::move(built.error()));
  const std::shared_ptr<ProxyProvider> provider = built->provider;
  std::shared_ptr<exchange_core::ProxyClientCache> client = built->client;
  std::optional<okx::records::OkxCachedMetadata> cached;
  if (inputs.metadata) {
    if (const auto* m = inputs.metadata->get<okx::records::OkxCachedMetadata>()) {
      // A cached set of the other market is not this adapter's.
      const bool spot = std::holds_alternative<okx::records::SpotMetadata>(*m);
      if (spot == (market == MarketType::Spot)) cached = *m;
    }
  }
  if (!cached) {
    auto loaded = co_await load_okx_instruments(market, client);
    if (!loaded) co_return std::unexpected(std::move(loaded.error()));
    cached = std::move(*loaded);
  }
  OkxInstruments instruments = index_instruments(std::move(*cached));
  VLOG_INFO(kLogTarget, "Loaded symbols", kv("count", symbols_of(instruments.cached).size()));
  auto made = std::make_unique<OkxApi>(market, std::move(instruments), std::move(client), provider);
  made->start_sign_ins(std::move(inputs.connections));
  AdapterBox adapter = std::move(made);
  co_return std::move(adapter);
}

}  // namespace

void register_okx_adapter(AdapterRegistry& registry, OkxAdapterOptions options) {
  AdapterEntry entry;
  entry.exchange = ExchangeName::Okx;
  entry.construct = [options](AdapterInputs inputs) {
    return construct_okx(std::move(inputs), options);
  };
  entry.decode_metadata = json_metadata_decoder<okx::records::OkxCachedMetadata>();
  registry.add(std::move(entry));
}

}  // namespace vantrell::core::exchanges::okx_api

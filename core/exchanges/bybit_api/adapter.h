#pragma once
// BybitApi: Bybit spot or linear perpetuals ("Futures") behind the exchange interface.
//
// Accounts: prepare_auth measures the account's server-clock offset, proves the key with a
// signed wallet read and starts the account's two streams ("User data" on the private
// endpoint, seeded by a REST snapshot; "Order commands" on the trade endpoint); add_auth
// promotes the prepared session. Orders go over the trade WebSocket (order_commands.h);
// take-profit, stop-loss and trailing stops on a futures position go to the position's
// trading stop over REST. Order operations return at once; failures reach the user as
// pending events.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/exchanges/api/exchange_api.h"
#include "core/exchanges/api/registry.h"
#include "core/exchanges/bybit_api/sessions.h"
#include "core/exchanges/common/sessions.h"
#include "core/exchanges/common/unconfirmed_orders.h"
#include "exchanges/exchange-core/http/http_transport.h"

namespace vantrell::exchange_core {
class ProxyClientCache;
}

namespace vantrell::core::exchanges::bybit_api {

// "API key not found"
inline constexpr std::string_view kApiKeyNotFound = "API key not found";
// "Leverage is not supported for spot"
inline constexpr std::string_view kSpotLeverageRefusal = "Leverage is not supported for spot";
// "Leverage brackets not supported for spot"
inline constexpr std::string_view kSpotBracketsRefusal = "Leverage brackets not supported for spot";

class BybitApi final : public ExchangeApi {
 public:
  BybitApi(MarketType market, std::vector<Symbol> symbols,
           std::shared_ptr<exchange_core::ProxyClientCache> client,
           std::shared_ptr<ProxyProvider> provider);
  ~BybitApi() override;

  MarketType market() const { return market_; }
  const account::RegistryHandle& registry() const { return registry_; }
  // Installs a session directly (tests; the sign-in uses prepare_auth/add_auth).
  void install_session(BybitSession session);
  // Signs the stored connections in (one detached task; creation does not wait for it).
  void start_sign_ins(std::vector<Connection> connections);
  // What every session of this adapter shares with it.
  SessionStart session_start() const;

  std::span<const Symbol> symbols() const override;
  Pending<std::vector<Symbol>> fetch_symbols() override;
  void set_symbols(std::vector<Symbol> symbols) override;
  std::span<const OrderType> supported_order_types() const override;
  Pending<Decimal> fetch_last_price(std::string_view symbol) override;
  Pending<std::vector<MarketTrade>> fetch_recent_trades(std::string_view symbol,
                                                        std::uint32_t limit) override;
  Pending<std::vector<Candle>> fetch_klines(std::string_view symbol, TimeFrame time_frame,
                                            std::uint32_t limit) override;
  Pending<std::vector<Candle>> fetch_kline_history(std::string_view symbol, TimeFrame time_frame,
                                                   DateTime end_time,
                                                   std::uint32_t limit) override;
  Pending<std::vector<Ticker>> fetch_tickers() override;
  std::optional<account::AccountSnapshot> take_account_snapshot(std::string_view api_key) override;
  std::optional<AccountSessionHandles> account_session(std::string_view api_key) override;
  OrderBookSubscriptionHandle subscribe_order_book(OrderBookSubscription subscription) override;
  void unsubscribe_order_book(std::string_view symbol,
                              const stream::SubscriberKey& subscriber) override;
  market::ChartHandle subscribe_chart(ChartSubscription subscription) override;
  ApiResult<void> unsubscribe_chart(const ChartUnsubscribe& chart) override;
  std::vector<std::string> api_keys() const override;
  std::vector<std::pair<std::string, bool>> connection_states() const override;
  bool take_auth_changes() override;
  std::span<const TimeFrame> supported_timeframes() const override;
  Pending<std::uint32_t> fetch_leverage(std::string_view api_key, const SymbolPair& pair) override;
  Pending<void> set_leverage(std::string_view api_key, const SymbolPair& pair,
                             std::uint32_t leverage) override;
  bool supports_stop_orders() const override { return true; }
  // Futures take-profit, stop-loss and trailing orders replace the position's trading stop.
  bool replaces_on_place(const trading::PlaceOrder& order) const override;
  Pending<std::vector<LeverageBracket>> get_leverage_brackets(std::string_view api_key,
                                                              const SymbolPair& pair) override;
  void place_order(std::string_view api_key, trading::PlaceOrder order) override;
  void reverse_position(std::string_view api_key, ReversePosition request) override;
  void cancel_orders(std::string_view api_key, OrderContext context,
                     std::vector<std::string> order_ids) override;
  Pending<void> cancel_all(std::string_view api_key, std::string_view symbol) override;
  Pending<void> prepare_auth(Connection connection) override;
  ApiResult<void> add_auth(std::string_view api_key) override;
  ApiResult<void> remove_auth(std::string_view api_key) override;
  ApiResult<TradeWorkerHandle> start_trade_worker(std::string_view api_key,
                                                  TradeWorkerInputs inputs) override;
  TickerStreamHandle subscribe_tickers(TickerSubscription subscription) override;
  std::vector<AccountEvent> take_pending_events() override;
  Pending<std::optional<FundingRate>> fetch_funding_rate(std::string_view symbol) override;
  Pending<std::vector<account::AccountFill>> fetch_trade_history(
      std::string_view api_key, TimeWindow window, std::vector<std::string> symbols) override;
  Pending<std::vector<FundingPayment>> fetch_funding_history(
      std::string_view api_key, TimeWindow window, std::vector<std::string> symbols) override;

 private:
  std::optional<BybitSession> find_session(std::string_view api_key) const;
  void report(std::string_view api_key, std::string symbol, std::string message);
  void place_trading_stop(const BybitSession& session, trading::PlaceOrder order);
  bool linear() const { return market_ != MarketType::Spot; }
  ::vantrell::exchanges::bybit::BybitHttpClient public_client() const;

  MarketType market_;
  std::vector<Symbol> symbols_;
  std::shared_ptr<exchange_core::ProxyClientCache> client_;
  std::shared_ptr<ProxyProvider> provider_;
  account::RegistryHandle registry_;
  std::shared_ptr<common::PendingAccountEvents> events_ =
      std::make_shared<common::PendingAccountEvents>();
  SharedSessions sessions_ = std::make_shared<BybitSessionList>();
  std::shared_ptr<common::PreparedAuth<BybitSession>> prepared_ =
      std::make_shared<common::PreparedAuth<BybitSession>>();
};

// The spot or linear-perpetual symbol list (Trading and PreLaunch), sorted by pair.
Awaitable<ApiResult<std::vector<Symbol>>> load_bybit_symbols(
    MarketType market, std::shared_ptr<exchange_core::ProxyClientCache> client);

// The trade-history and funding-history walks: seven-day windows from `end` back to `start`,
// every page of each. A failed window fails the walk (the list would be incomplete).
Awaitable<ApiResult<std::vector<account::AccountFill>>> walk_trade_history(
    ::vantrell::exchanges::bybit::BybitHttpClient client, MarketType market, std::int64_t start,
    std::int64_t end);
Awaitable<ApiResult<std::vector<FundingPayment>>> walk_funding_history(
    ::vantrell::exchanges::bybit::BybitHttpClient client, std::int64_t start, std::int64_t end);

struct BybitAdapterOptions {
  std::optional<exchange_core::HttpClientSettings> http;
};

// Adds Bybit's entry to the registry (start-up calls it once with the global registry).
void register_bybit_adapter(AdapterRegistry& registry, BybitAdapterOptions options = {});

}  // namespace vantrell::core::exchanges::bybit_api

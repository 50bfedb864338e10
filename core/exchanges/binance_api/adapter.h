#pragma once
// BinanceApi: Binance spot or futures behind the exchange interface. One type serves both
// markets; the market decides the order kinds, time frames, symbol conversion and endpoints.
//
// Accounts: prepare_auth checks the credentials (a signed REST probe, then the WebSocket API)
// and keeps the prepared session; add_auth promotes it. Each session holds the account's
// user-data record (its stream control), its order channel (the order-command connection's
// sender, the unconfirmed-order lifecycle and reversals in progress) and its algo order ids.
// Order operations return at once; failures reach the user as pending events.
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/exchanges/api/exchange_api.h"
#include "core/exchanges/api/registry.h"
#include "core/exchanges/binance_api/oco_lists.h"
#include "core/exchanges/binance_api/order_commands.h"
#include "core/exchanges/binance_api/sessions.h"
#include "core/exchanges/binance_api/user_data.h"
#include "core/exchanges/common/account_state.h"
#include "core/exchanges/common/sessions.h"
#include "core/exchanges/common/unconfirmed_orders.h"

namespace vantrell::exchanges::binance {
struct BinanceAuth;
}
#include "exchanges/exchange-core/http/http_transport.h"
namespace vantrell::exchange_core {
class ProxyClientCache;
}

namespace vantrell::core::exchanges::binance_api {

class BinanceMarketStreams;

// One signed-in account.
struct BinanceSession {
  std::string api_key;
  std::shared_ptr<const ::vantrell::exchanges::binance::BinanceAuth> auth;
  common::UserDataControl user_data =
      stream::new_stream_control<std::optional<common::AccountSnapshot>>();
  std::shared_ptr<OrderChannel> orders;
  std::shared_ptr<KnownAlgoIds> algo_ids = std::make_shared<KnownAlgoIds>();
  std::shared_ptr<OcoLists> oco_lists = std::make_shared<OcoLists>();
  // The account's "Order commands" stream (its task stops when the last copy goes).
  std::shared_ptr<void> order_commands;
  // The account's "User data" stream, likewise.
  std::shared_ptr<void> user_data_stream;
  // Set when the session stops: its streams publish nothing more.
  std::shared_ptr<std::atomic<bool>> stopped = std::make_shared<std::atomic<bool>>(false);
};

// "API key not found"
inline constexpr std::string_view kApiKeyNotFound = "API key not found";
// "Leverage is not supported for spot"
inline constexpr std::string_view kSpotLeverageRefusal = "Leverage is not supported for spot";

class BinanceApi final : public ExchangeApi {
 public:
  BinanceApi(MarketType market, std::vector<Symbol> symbols,
             std::shared_ptr<exchange_core::ProxyClientCache> client,
             std::shared_ptr<ProxyProvider> provider);
  ~BinanceApi() override;

  MarketType market() const { return market_; }
  const account::RegistryHandle& registry() const { return registry_; }
  // The session's order channel (tests and the order-command connection).
  std::shared_ptr<OrderChannel> order_channel(std::string_view api_key) const;
  // Installs a session directly (tests; the sign-in uses prepare_auth/add_auth).
  void install_session(BinanceSession session);
  // Signs the stored connections in (one detached task; creation does not wait for it).
  void start_sign_ins(std::vector<Connection> connections);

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
  std::optional<book_ticker::BookTickerQuotes> take_shared_table() override;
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
  Pending<std::vector<LeverageBracket>> get_leverage_brackets(std::string_view api_key,
                                                              const SymbolPair& pair) override;
  void place_order(std::string_view api_key, trading::PlaceOrder order) override;
  void place_oco_order(std::string_view api_key, OcoOrder order) override;
  void cancel_oco_order(std::string_view api_key, std::string_view symbol,
                        std::uint64_t order_list_id) override;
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

  // Takes the orders the account's books queued for cancelling once a position closed and
  // starts their cancels (the account-update take calls it after taking the account's change).
  void start_position_close_cleanup(std::string_view api_key);

  // The public streams: order books with their trades, charts, best offers and the futures
  // book tickers (market_streams.h).
  BinanceMarketStreams& market_streams() const { return *market_streams_; }

 private:
  std::optional<BinanceSession> find_session(std::string_view api_key) const;
  void report(std::string_view api_key, std::string symbol, std::string message);
  // What every session of this adapter shares with it (sessions.h).
  SessionStart session_start() const;

  MarketType market_;
  std::vector<Symbol> symbols_;
  std::shared_ptr<exchange_core::ProxyClientCache> client_;
  std::shared_ptr<ProxyProvider> provider_;
  account::RegistryHandle registry_;
  std::shared_ptr<common::PendingAccountEvents> events_ =
      std::make_shared<common::PendingAccountEvents>();

  SharedSessions sessions_ = std::make_shared<BinanceSessionList>();
  std::shared_ptr<common::PreparedAuth<BinanceSession>> prepared_ =
      std::make_shared<common::PreparedAuth<BinanceSession>>();
  std::shared_ptr<BinanceMarketStreams> market_streams_;
};

// The spot or futures symbol list from the exchange-information endpoint, sorted by pair.
Awaitable<ApiResult<std::vector<Symbol>>> load_binance_symbols(
    MarketType market, std::shared_ptr<exchange_core::ProxyClientCache> client);

// How the registered constructor reaches the network: the program uses the shared direct
// client's settings; tests give their own (a test CA).
struct BinanceAdapterOptions {
  std::optional<exchange_core::HttpClientSettings> http;
};

// Adds Binance's entry to the registry (start-up calls it once with the global registry).
void register_binance_adapter(AdapterRegistry& registry, BinanceAdapterOptions options = {});

}  // namespace vantrell::core::exchanges::binance_api

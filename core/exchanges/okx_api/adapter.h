#pragma once
// OkxApi: OKX spot or perpetual swaps behind the exchange interface.
//
// Accounts: prepare_auth measures the account's clock offset, checks the credentials with a
// signed balance read and keeps the prepared session; add_auth promotes it. A session runs the
// account's "User data" stream (user_data.h), whose private connection carries the account's
// regular orders and cancels ("order"/"cancel-order", 15 s for an answer, an unanswered order
// is "unknown" until the account data tells); conditional orders are algo orders over REST.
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
#include "core/exchanges/common/account_state.h"
#include "core/exchanges/common/session_list.h"
#include "core/exchanges/common/sessions.h"
#include "core/exchanges/common/unconfirmed_orders.h"
#include "core/exchanges/okx_api/symbols.h"
#include "core/exchanges/okx_api/user_data.h"
#include "exchanges/exchange-core/http/http_transport.h"

namespace vantrell::exchange_core {
class ProxyClientCache;
}

namespace vantrell::core::exchanges::okx_api {

class OkxMarketStreams;

// One signed-in account.
struct OkxSession {
  std::string api_key;
  SharedAuth auth;
  common::UserDataControl user_data =
      stream::new_stream_control<std::optional<common::AccountSnapshot>>();
  std::shared_ptr<LinkCell> link = std::make_shared<LinkCell>();
  std::shared_ptr<common::UnconfirmedOrders> orders;
  std::shared_ptr<void> user_data_stream;
  std::shared_ptr<std::atomic<bool>> stopped = std::make_shared<std::atomic<bool>>(false);
};

// "OKX: соединение с биржей ещё устанавливается — повторите через несколько секунд"
inline constexpr std::string_view kConnectionNotReady =
    "OKX: соединение с биржей ещё устанавливается — повторите через несколько секунд";
inline constexpr std::string_view kSpotLeverageRefusal = "Leverage is not supported for spot";

class OkxApi final : public ExchangeApi {
 public:
  OkxApi(MarketType market, OkxInstruments instruments,
         std::shared_ptr<exchange_core::ProxyClientCache> client,
         std::shared_ptr<ProxyProvider> provider);
  ~OkxApi() override;

  MarketType market() const { return market_; }
  const account::RegistryHandle& registry() const { return registry_; }
  void start_sign_ins(std::vector<Connection> connections);
  // Installs a session directly (tests); its stream starts when `start_stream` is set.
  void install_session(OkxSession session, bool start_stream = true);

  std::span<const Symbol> symbols() const override;
  Pending<std::vector<Symbol>> fetch_symbols() override;
  void set_symbols(std::vector<Symbol> symbols) override;
  std::optional<std::string> export_metadata() const override;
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
  bool is_ready() const override;
  bool supports_stop_orders() const override { return true; }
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
  std::vector<AccountEvent> take_pending_events() override;
  Pending<std::optional<FundingRate>> fetch_funding_rate(std::string_view symbol) override;
  Pending<std::vector<account::AccountFill>> fetch_trade_history(
      std::string_view api_key, TimeWindow window, std::vector<std::string> symbols) override;
  Pending<std::vector<FundingPayment>> fetch_funding_history(
      std::string_view api_key, TimeWindow window, std::vector<std::string> symbols) override;

  // What orders need of the instruments (copies, safe from any thread).
  std::optional<Symbol> find_symbol(std::string_view symbol) const;
  std::optional<OkxContractSpec> contract_spec(std::string_view symbol) const;
  std::int64_t inst_id_code(std::string_view symbol) const;
  ContractValues contract_values() const;

 private:
  std::optional<OkxSession> find_session(std::string_view api_key) const;
  OkxSession open_session(std::string api_key, SharedAuth auth) const;
  void report(std::string_view api_key, std::string symbol, std::string message);

  MarketType market_;
  std::shared_ptr<exchange_core::ProxyClientCache> client_;
  std::shared_ptr<ProxyProvider> provider_;
  account::RegistryHandle registry_;
  std::shared_ptr<common::PendingAccountEvents> events_ =
      std::make_shared<common::PendingAccountEvents>();

  mutable std::mutex instruments_mutex_;
  std::vector<Symbol> symbols_;
  OkxInstruments instruments_;
  std::shared_ptr<std::optional<::vantrell::exchanges::okx::records::OkxCachedMetadata>>
      pending_instruments_;
  std::shared_ptr<std::mutex> pending_mutex_ = std::make_shared<std::mutex>();

  std::shared_ptr<common::SessionList<OkxSession>> sessions_;
  std::shared_ptr<common::PreparedAuth<OkxSession>> prepared_ =
      std::make_shared<common::PreparedAuth<OkxSession>>();
  std::shared_ptr<std::atomic<bool>> leverage_blocked_ = std::make_shared<std::atomic<bool>>(false);
  std::shared_ptr<OkxMarketStreams> market_streams_;
};

// The instruments of one market over REST.
Awaitable<ApiResult<::vantrell::exchanges::okx::records::OkxCachedMetadata>> load_okx_instruments(
    MarketType market, std::shared_ptr<exchange_core::ProxyClientCache> client);

struct OkxAdapterOptions {
  std::optional<exchange_core::HttpClientSettings> http;
};

// Adds OKX's entry (with its metadata decoder) to the registry.
void register_okx_adapter(AdapterRegistry& registry, OkxAdapterOptions options = {});

}  // namespace vantrell::core::exchanges::okx_api

#pragma once
// ExchangeApi: the one interface through which the rest of the system talks to an exchange.
// Each exchange's adapter implements it for one market (spot, futures, Forex or Moscow
// Exchange); the GUI state owns the adapters, one per Exchange key, behind this interface.
//
// The operations are declared in a fixed order (the order of ExchangeOperation below).
// Synchronous operations answer at once on the calling (GUI) thread; asynchronous ones return
// a Pending<T> that an adapter fills from a task of its own (pending_async.h) and that the
// caller awaits or polls. The operations an adapter may leave out have default bodies here:
// a default asynchronous body sends no request and is ready at once with its value or its
// fixed refusal text; owned arguments are dropped.
//
// "Take" operations (account snapshots, the shared table, pending events, auth changes) pair
// an atomic changed-flag with a lock-guarded value: any number of changes between two reads
// cost one copy, and the taker never waits for a lock held elsewhere (common/take.h).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/account/snapshot.h"
#include "core/book_ticker/book_ticker.h"
#include "core/exchanges/api/pending.h"
#include "core/exchanges/api/types.h"
#include "core/trading/place_order.h"

namespace vantrell::core::exchanges {

// The refusals of the default bodies, exactly as the user sees them.
inline constexpr std::string_view kLeverageBracketsNotImplemented =
    "get_leverage_brackets not implemented for this exchange";
inline constexpr std::string_view kMaxPositionReferenceNotImplemented =
    "get_max_position_reference not implemented for this exchange";
inline constexpr std::string_view kQueryMaxPositionNotImplemented =
    "query_max_position not implemented for this exchange";
inline constexpr std::string_view kTransferNotSupported = "Transfer не поддерживается этой биржей";
inline constexpr std::string_view kWithdrawNotSupported = "Withdraw не поддерживается этой биржей";
inline constexpr std::string_view kEstimateFeeNotSupported =
    "Estimate fee не поддерживается этой биржей";

// The failures of add_auth.
inline constexpr std::string_view kNoPreparedAuth = "No prepared auth to promote";
// "Prepared auth key mismatch: expected {prepared}, got {given}", each key cut to its short
// loggable prefix ("abcd…").
std::string prepared_auth_mismatch_text(std::string_view prepared_key, std::string_view given_key);

// The three order-kind lists supported_order_types answers.
inline constexpr OrderType kBasicOrderTypes[] = {OrderType::Limit, OrderType::Market};
inline constexpr OrderType kStopOrderTypes[] = {OrderType::Limit, OrderType::Market,
                                                OrderType::StopMarket, OrderType::StopLimit};
inline constexpr OrderType kAllOrderTypes[] = {OrderType::Limit, OrderType::Market,
                                               OrderType::StopMarket, OrderType::StopLimit,
                                               OrderType::TrailingStop};

// The operations in interface order; the dispatch order every implementation follows.
enum class ExchangeOperation : std::uint8_t {
  symbols,
  fetch_symbols,
  set_symbols,
  export_metadata,
  supported_order_types,
  fetch_last_price,
  fetch_recent_trades,
  fetch_klines,
  fetch_kline_history,
  take_account_snapshot,
  account_session,
  take_shared_table,
  fetch_tickers,
  fetch_funding_rate,
  fetch_trade_history,
  fetch_funding_history,
  subscribe_order_book,
  unsubscribe_order_book,
  subscribe_chart,
  unsubscribe_chart,
  api_keys,
  connection_states,
  take_auth_changes,
  supported_timeframes,
  fetch_leverage,
  set_leverage,
  is_ready,
  supports_stop_orders,
  replaces_on_place,
  get_leverage_brackets,
  get_max_position_reference,
  query_max_position,
  position_limit_hint,
  place_order,
  place_oco_order,
  cancel_oco_order,
  reverse_position,
  cancel_orders,
  cancel_all,
  prepare_auth,
  add_auth,
  remove_auth,
  start_trade_worker,
  subscribe_tickers,
  take_pending_events,
  supports_transfer,
  supports_withdraw,
  withdraw_chains,
  transfer,
  withdraw,
  estimate_withdraw_fee,
};
inline constexpr std::size_t kExchangeOperationCount = 51;
// The operation's name as written above ("fetch_klines").
std::string_view operation_name(ExchangeOperation op);
// Whether the operation answers with a Pending result.
bool operation_is_async(ExchangeOperation op);

class ExchangeApi {
 public:
  virtual ~ExchangeApi() = default;
  ExchangeApi() = default;
  ExchangeApi(const ExchangeApi&) = delete;
  ExchangeApi& operator=(const ExchangeApi&) = delete;

  // 0. The adapter's instrument list, borrowed until the next set_symbols.
  virtual std::span<const Symbol> symbols() const = 0;
  // 1. Loads the instrument list afresh.
  virtual Pending<std::vector<Symbol>> fetch_symbols() = 0;
  // 2. Replaces the list; the old records are dropped.
  virtual void set_symbols(std::vector<Symbol> symbols) = 0;
  // 3. The adapter's instrument metadata as JSON text for the metadata cache.
  virtual std::optional<std::string> export_metadata() const;
  // 4. The order kinds the adapter places (one of the three lists above).
  virtual std::span<const OrderType> supported_order_types() const;
  // 5.
  virtual Pending<Decimal> fetch_last_price(std::string_view symbol) = 0;
  // 6.
  virtual Pending<std::vector<MarketTrade>> fetch_recent_trades(std::string_view symbol,
                                                                std::uint32_t limit);
  // 7.
  virtual Pending<std::vector<Candle>> fetch_klines(std::string_view symbol, TimeFrame time_frame,
                                                    std::uint32_t limit);
  // 8. Candles that open before `end_time`, newest last.
  virtual Pending<std::vector<Candle>> fetch_kline_history(std::string_view symbol,
                                                           TimeFrame time_frame, DateTime end_time,
                                                           std::uint32_t limit);
  // 9. The session's snapshot when it changed since the last call (common/take.h).
  virtual std::optional<account::AccountSnapshot> take_account_snapshot(
      std::string_view api_key) = 0;
  // 10. New references to the handles of the key's active session.
  virtual std::optional<AccountSessionHandles> account_session(std::string_view api_key) = 0;
  // 11. The shared quote table taken out when its flag is set (an empty table otherwise);
  // none when the adapter keeps no such table.
  virtual std::optional<book_ticker::BookTickerQuotes> take_shared_table();
  // 12.
  virtual Pending<std::vector<Ticker>> fetch_tickers();
  // 13.
  virtual Pending<std::optional<FundingRate>> fetch_funding_rate(std::string_view symbol);
  // 14. The account's fills in the window for the given symbols.
  virtual Pending<std::vector<account::AccountFill>> fetch_trade_history(
      std::string_view api_key, TimeWindow window, std::vector<std::string> symbols);
  // 15.
  virtual Pending<std::vector<FundingPayment>> fetch_funding_history(
      std::string_view api_key, TimeWindow window, std::vector<std::string> symbols);
  // 16. Starts the order-book and trade streams of a pane.
  virtual OrderBookSubscriptionHandle subscribe_order_book(OrderBookSubscription subscription) = 0;
  // 17. Removes the subscription and stops its streams.
  virtual void unsubscribe_order_book(std::string_view symbol,
                                      const stream::SubscriberKey& subscriber) = 0;
  // 18. Starts the candle stream of a chart pane slot.
  virtual market::ChartHandle subscribe_chart(ChartSubscription subscription) = 0;
  // 19. Releases the chart stream through SharedCharts.
  virtual ApiResult<void> unsubscribe_chart(const ChartUnsubscribe& chart) = 0;
  // 20. The keys with an active session.
  virtual std::vector<std::string> api_keys() const = 0;
  // 21. Per active session: its key and whether it is connected.
  virtual std::vector<std::pair<std::string, bool>> connection_states() const = 0;
  // 22. Whether any session's changed-flag was set; clears them all.
  virtual bool take_auth_changes() = 0;
  // 23. The time frames the candle operations accept, in the adapter's order.
  virtual std::span<const TimeFrame> supported_timeframes() const = 0;
  // 24.
  virtual Pending<std::uint32_t> fetch_leverage(std::string_view api_key,
                                                const SymbolPair& pair) = 0;
  // 25.
  virtual Pending<void> set_leverage(std::string_view api_key, const SymbolPair& pair,
                                     std::uint32_t leverage) = 0;
  // 26. Whether the adapter may be used yet.
  virtual bool is_ready() const;
  // 27. Whether the exchange takes stop orders (the smart-level stop-loss needs them).
  virtual bool supports_stop_orders() const = 0;
  // 28. Whether placing `order` replaces the account's order of the same kind on the
  // exchange, so that moving it needs no cancel.
  virtual bool replaces_on_place(const trading::PlaceOrder& order) const;
  // 29.
  virtual Pending<std::vector<LeverageBracket>> get_leverage_brackets(std::string_view api_key,
                                                                      const SymbolPair& pair);
  // 30.
  virtual Pending<MaxPositionReference> get_max_position_reference(std::string_view api_key,
                                                                   const SymbolPair& pair);
  // 31.
  virtual Pending<Decimal> query_max_position(std::string_view api_key, const SymbolPair& pair,
                                              std::uint32_t leverage);
  // 32.
  virtual std::optional<Decimal> position_limit_hint(std::string_view api_key, SymbolPair pair,
                                                     std::uint32_t leverage) const;
  // 33. Records the order as unconfirmed and starts the order task.
  virtual void place_order(std::string_view api_key, trading::PlaceOrder order) = 0;
  // 34.
  virtual void place_oco_order(std::string_view api_key, OcoOrder order);
  // 35. Cancels a whole OCO list by its id; does nothing where there are no lists.
  virtual void cancel_oco_order(std::string_view api_key, std::string_view symbol,
                                std::uint64_t order_list_id);
  // 36. Starts the reversal task; a key without a session drops the request.
  virtual void reverse_position(std::string_view api_key, ReversePosition request) = 0;
  // 37. Starts a cancel task; a key without a session drops the request.
  virtual void cancel_orders(std::string_view api_key, OrderContext context,
                             std::vector<std::string> order_ids) = 0;
  // 38.
  virtual Pending<void> cancel_all(std::string_view api_key, std::string_view symbol) = 0;
  // 39. Validates the connection and keeps the session as the one prepared session.
  virtual Pending<void> prepare_auth(Connection connection) = 0;
  // 40. Promotes the prepared session (kNoPreparedAuth, prepared_auth_mismatch_text).
  virtual ApiResult<void> add_auth(std::string_view api_key) = 0;
  // 41. Drops the key's active session and raises the sessions' changed-flag.
  virtual ApiResult<void> remove_auth(std::string_view api_key) = 0;
  // 42.
  virtual ApiResult<TradeWorkerHandle> start_trade_worker(std::string_view api_key,
                                                          TradeWorkerInputs inputs) = 0;
  // 43. Starts the tickers or book-tickers stream.
  virtual TickerStreamHandle subscribe_tickers(TickerSubscription subscription);
  // 44. The pending events, drained, when their flag is set; else an empty list.
  virtual std::vector<AccountEvent> take_pending_events() = 0;
  // 45.
  virtual bool supports_transfer() const;
  // 46.
  virtual bool supports_withdraw() const;
  // 47.
  virtual std::span<const WithdrawChain> withdraw_chains() const;
  // 48.
  virtual Pending<void> transfer(TransferRequest request);
  // 49.
  virtual Pending<void> withdraw(WithdrawRequest request);
  // 50.
  virtual Pending<WithdrawFeeEstimate> estimate_withdraw_fee(std::uint64_t chain_id,
                                                             std::string_view asset);
};

}  // namespace vantrell::core::exchanges

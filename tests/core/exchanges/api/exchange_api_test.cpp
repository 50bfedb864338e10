#include "core/exchanges/api/exchange_api.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/async/async.h"
#include "base/async/runtime.h"
#include "core/exchanges/api/pending_async.h"
#include "fake_adapter.h"

namespace vantrell::core::exchanges {
namespace {

using test::FakeAdapter;

// The error text of a result, or "" for a value.
template <class T>
std::string error_of(Pending<T> pending) {
  auto r = pending.try_take();
  if (!r) return "<pending>";
  return *r ? std::string() : r->error().to_string();
}

template <class T>
bool ready_empty(Pending<std::vector<T>> pending) {
  auto r = pending.try_take();
  return r && *r && (*r)->empty();
}

TEST(ExchangeApiDefaults, AsyncDefaultsAreReadyAtOnceWithTheirTexts) {
  FakeAdapter api;
  const SymbolPair pair{"BTC", "USDT"};
  struct Case {
    ExchangeOperation op;
    std::function<std::string()> run;  // the error text, "" for a value
    std::string expected;
  };
  const std::vector<Case> cases = {
      {ExchangeOperation::get_leverage_brackets,
       [&] { return error_of(api.get_leverage_brackets("k", pair)); },
       "get_leverage_brackets not implemented for this exchange"},
      {ExchangeOperation::get_max_position_reference,
       [&] { return error_of(api.get_max_position_reference("k", pair)); },
       "get_max_position_reference not implemented for this exchange"},
      {ExchangeOperation::query_max_position,
       [&] { return error_of(api.query_max_position("k", pair, 10)); },
       "query_max_position not implemented for this exchange"},
      {ExchangeOperation::transfer,
       [&] {
         return error_of(api.transfer({"USDT", Decimal(5)}));
       },
       "Transfer не поддерживается этой биржей"},
      {ExchangeOperation::withdraw, [&] { return error_of(api.withdraw({.chain_id = 1})); },
       "Withdraw не поддерживается этой биржей"},
      {ExchangeOperation::estimate_withdraw_fee,
       [&] { return error_of(api.estimate_withdraw_fee(56, "USDT")); },
       "Estimate fee не поддерживается этой биржей"},
      {ExchangeOperation::fetch_funding_rate,
       [&] {
         auto r = api.fetch_funding_rate("BTCUSDT").try_take();
         return r && *r && !r->value() ? std::string() : std::string("not none");
       },
       ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.run(), c.expected) << operation_name(c.op);
    EXPECT_TRUE(operation_is_async(c.op)) << operation_name(c.op);
  }

  EXPECT_TRUE(ready_empty(api.fetch_recent_trades("BTCUSDT", 50)));
  EXPECT_TRUE(ready_empty(api.fetch_klines("BTCUSDT", TimeFrame{TimeUnit::Minute, 1}, 100)));
  EXPECT_TRUE(ready_empty(api.fetch_kline_history("BTCUSDT", TimeFrame{}, DateTime(), 100)));
  EXPECT_TRUE(ready_empty(api.fetch_tickers()));
  EXPECT_TRUE(ready_empty(api.fetch_trade_history("k", {}, {"BTCUSDT", "ETHUSDT"})));
  EXPECT_TRUE(ready_empty(api.fetch_funding_history("k", {}, {"BTCUSDT"})));
}

TEST(ExchangeApiDefaults, SyncDefaults) {
  FakeAdapter api;
  const ExchangeApi& view = api;
  EXPECT_FALSE(view.export_metadata());
  const std::vector<OrderType> kinds(view.supported_order_types().begin(),
                                     view.supported_order_types().end());
  EXPECT_EQ(kinds, (std::vector<OrderType>{OrderType::Limit, OrderType::Market}));
  EXPECT_FALSE(api.take_shared_table());
  EXPECT_TRUE(view.is_ready());
  trading::PlaceOrder trailing;
  trailing.order_type = OrderType::TrailingStop;
  EXPECT_FALSE(view.replaces_on_place(trailing));
  EXPECT_FALSE(view.position_limit_hint("k", SymbolPair{"BTC", "USDT"}, 20));
  EXPECT_FALSE(view.supports_transfer());
  EXPECT_FALSE(view.supports_withdraw());
  EXPECT_TRUE(view.withdraw_chains().empty());
  api.place_oco_order("k", OcoOrder{.symbol = "BTCUSDT"});  // dropped
  api.cancel_oco_order("k", "BTCUSDT", 7);  // no lists: nothing

  const TickerStreamHandle h = api.subscribe_tickers(TickerSubscription{.context = "tickers"});
  EXPECT_TRUE(h.running->load());
  EXPECT_EQ(h.counter->load(), 0u);
  EXPECT_FALSE(h.stop->load());
  EXPECT_EQ(h.task, nullptr);
}

TEST(ExchangeApiDefaults, OrderKindLists) {
  EXPECT_EQ(std::size(kBasicOrderTypes), 2u);
  EXPECT_EQ(std::size(kStopOrderTypes), 4u);
  ASSERT_EQ(std::size(kAllOrderTypes), 5u);
  EXPECT_EQ(kAllOrderTypes[4], OrderType::TrailingStop);
  EXPECT_EQ(kStopOrderTypes[3], OrderType::StopLimit);
}

TEST(ExchangeOperationOrder, FixedOrderOfTheFiftyOneOperations) {
  EXPECT_EQ(operation_name(ExchangeOperation::symbols), "symbols");
  EXPECT_EQ(operation_name(static_cast<ExchangeOperation>(9)), "take_account_snapshot");
  EXPECT_EQ(operation_name(static_cast<ExchangeOperation>(29)), "get_leverage_brackets");
  EXPECT_EQ(operation_name(static_cast<ExchangeOperation>(43)), "subscribe_tickers");
  EXPECT_EQ(operation_name(static_cast<ExchangeOperation>(50)), "estimate_withdraw_fee");
  EXPECT_EQ(operation_name(static_cast<ExchangeOperation>(51)), "");
  std::size_t async_count = 0;
  for (std::size_t i = 0; i < kExchangeOperationCount; ++i) {
    EXPECT_FALSE(operation_name(static_cast<ExchangeOperation>(i)).empty()) << i;
    async_count += operation_is_async(static_cast<ExchangeOperation>(i)) ? 1 : 0;
  }
  EXPECT_EQ(async_count, 19u);
}

TEST(ExchangeApiTexts, PreparedAuthMismatch) {
  EXPECT_EQ(prepared_auth_mismatch_text("AAAAAAAA", "BBBBBBBB"),
            "Prepared auth key mismatch: expected AAAA\u2026, got BBBB\u2026");
  EXPECT_EQ(kNoPreparedAuth, "No prepared auth to promote");
}

// ---- Pending ------------------------------------------------------------------------------

Awaitable<ApiResult<int>> answer_after(OneshotReceiver<int> gate) {
  auto v = co_await gate.recv();
  if (!v) co_return std::unexpected(ErrorBox::from_text("gate dropped"));
  co_return *v * 2;
}

TEST(PendingResult, SpawnedWorkIsPolledWithoutBlockingAndTakenOnce) {
  Runtime rt(RuntimeOptions{.worker_threads = 2});
  auto [gate_tx, gate_rx] = oneshot<int>();
  Pending<int> p = spawn_pending<int>(rt, answer_after(std::move(gate_rx)));
  EXPECT_FALSE(p.try_take());  // still running: no answer, no wait
  ASSERT_TRUE(gate_tx.send(21));
  std::optional<ApiResult<int>> r;
  for (int i = 0; i < 2000 && !r; ++i) {
    r = p.try_take();
    if (!r) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(r && *r);
  EXPECT_EQ(**r, 42);
  EXPECT_FALSE(p.try_take());
}

Awaitable<ApiResult<int>> await_it(Pending<int> p) {
  ApiResult<int> r = co_await std::move(p).wait();
  co_return r;
}

TEST(PendingResult, AwaitedAndAbandoned) {
  Runtime rt(RuntimeOptions{.worker_threads = 2});
  auto ready = block_on(rt, await_it(Pending<int>::ready(7)));
  ASSERT_TRUE(ready && *ready);
  EXPECT_EQ(**ready, 7);

  // The task's reply never comes: its sender is dropped.
  auto [tx, rx] = oneshot<ApiResult<int>>();
  Pending<int> p = Pending<int>::from_receiver(std::move(rx));
  { auto dropped = std::move(tx); }
  auto gone = block_on(rt, await_it(std::move(p)));
  ASSERT_TRUE(gone && !*gone);
  EXPECT_EQ(gone->error().to_string(), kPendingAbandoned);
}

}  // namespace
}  // namespace vantrell::core::exchanges

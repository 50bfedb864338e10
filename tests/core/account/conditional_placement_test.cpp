#include "core/account/conditional_placement.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

#include "base/async/async.h"
#include "base/log/capture.h"
#include "tests/core/account/fixture.h"

namespace vantrell::core::account {
namespace {

using order_book::AccountOrder;
using order_book::OrderType;
using testing::Books;
using testing::d;
using Status = ConditionalPlacement::Status;

class FakeApi : public ConditionalOrderApi {
 public:
  Awaitable<PlaceResult> place(const trading::PlaceOrder& order) override {
    record("place " + order.client_id.value_or(""));
    placing = true;
    if (hang) co_await sleep(std::chrono::hours(1));
    std::lock_guard lock(mutex);
    PlaceResult r = place_results.front();
    place_results.pop_front();
    co_return r;
  }
  Awaitable<std::expected<std::optional<std::string>, std::string>> find_order(
      const trading::PlaceOrder&) override {
    record("find");
    co_return found;
  }
  Awaitable<CancelResult> cancel(std::string_view, std::string_view order_id) override {
    record("cancel " + std::string(order_id));
    std::lock_guard lock(mutex);
    auto it = cancels.find(std::string(order_id));
    co_return it == cancels.end() ? CancelResult{CancelResult::Status::Cancelled, {}} : it->second;
  }
  bool allows_two_protective_orders() const override { return two_at_once; }

  void record(std::string call) {
    std::lock_guard lock(mutex);
    calls.push_back(std::move(call));
  }

  std::mutex mutex;
  std::deque<PlaceResult> place_results;
  std::expected<std::optional<std::string>, std::string> found{std::nullopt};
  std::map<std::string, CancelResult> cancels;
  std::vector<std::string> calls;
  bool two_at_once = true;
  bool hang = false;
  std::atomic<bool> placing{false};
};

class ConditionalPlacementTest : public ::testing::Test {
 protected:
  ConditionalPlacementTest() {
    auto& st = books.add("BTCUSDT", "k");
    st.tagged_order_ids[0] = {"old-1", "old-2"};
    st.orders.push_back(AccountOrder{.client_id = "sl-o1", .order_id = "old-1"});
    st.orders.push_back(AccountOrder{.client_id = "sl-o2", .order_id = "old-2"});
  }

  trading::PlaceOrder stop_loss() {
    trading::PlaceOrder o;
    o.client_id = "sl-new";
    o.pair = {"BTC", "USDT"};
    o.qty = d("1");
    o.side = order_book::Side::Sell;
    o.order_type = OrderType::StopMarket;
    o.trigger_price = d("90");
    return o;
  }

  ConditionalPlacement run(trading::PlaceOrder order) {
    auto r = block_on(rt, place_conditional_order(api, books.handle, "BTCUSDT", "k",
                                                  OrderIdKind::StopLoss, std::move(order)));
    EXPECT_TRUE(r.has_value());
    return r ? std::move(*r) : ConditionalPlacement{};
  }

  OrderBookState& state() { return books.state("BTCUSDT", "k"); }

  Runtime rt{RuntimeOptions{.worker_threads = 2, .blocking_threads = 1}};
  Books books;
  std::shared_ptr<FakeApi> api = std::make_shared<FakeApi>();
};

TEST_F(ConditionalPlacementTest, PlacesTheNewOrderBeforeCancellingTheOldOnes) {
  api->place_results.push_back({PlaceResult::Status::Placed, "new-9", {}});
  api->cancels["old-2"] = {CancelResult::Status::NotFound, {}};
  log::LogCapture logs("trace", log::LogCapture::Scope::Process);
  auto out = run(stop_loss());
  EXPECT_EQ(out.status, Status::Placed);
  EXPECT_EQ(out.order_id, "new-9");
  EXPECT_EQ(api->calls, (std::vector<std::string>{"place sl-new", "cancel old-1", "cancel old-2"}));
  EXPECT_EQ(out.cancelled, std::vector<std::string>{"old-1"});
  EXPECT_EQ(out.already_gone, std::vector<std::string>{"old-2"});
  EXPECT_TRUE(out.cancel_failures.empty());
  EXPECT_EQ(state().tagged_order_ids[0], std::vector<std::string>{"new-9"});
  EXPECT_TRUE(state().conditional_orders.contains("new-9"));
  EXPECT_TRUE(state().orders.empty());
  EXPECT_TRUE(state().conditional_in_flight.empty());
  EXPECT_TRUE(logs.contains(LogLevel::Info, "Replace-on-repeat: cancel existing conditional"));
  EXPECT_TRUE(logs.contains(LogLevel::Info, "Replace-on-repeat: order already gone (benign)"));
}

TEST_F(ConditionalPlacementTest, AFailedCancelIsReportedAndTheOrderStaysShown) {
  api->place_results.push_back({PlaceResult::Status::Placed, "new-9", {}});
  api->cancels["old-1"] = {CancelResult::Status::Failed, "Too many requests"};
  log::LogCapture logs("trace", log::LogCapture::Scope::Process);
  auto out = run(stop_loss());
  EXPECT_EQ(out.status, Status::Placed);
  ASSERT_EQ(out.cancel_failures.size(), 1u);
  EXPECT_EQ(out.cancel_failures[0],
            (std::pair<std::string, std::string>{"old-1", "Too many requests"}));
  EXPECT_EQ(out.cancelled, std::vector<std::string>{"old-2"});
  EXPECT_EQ(state().tagged_order_ids[0], (std::vector<std::string>{"old-1", "new-9"}));
  auto e = logs.find("Replace-on-repeat: cancel failed; продолжаем");
  ASSERT_TRUE(e.has_value());
  EXPECT_EQ(e->level, LogLevel::Warn);
  EXPECT_EQ(e->field_text("error"), "Too many requests");
}

TEST_F(ConditionalPlacementTest, ARejectedPlacementLeavesTheOldOrdersAlone) {
  api->place_results.push_back(
      {PlaceResult::Status::Rejected, {}, "Order would trigger immediately"});
  auto out = run(stop_loss());
  EXPECT_EQ(out.status, Status::Rejected);
  EXPECT_EQ(out.error, "Order would trigger immediately");
  EXPECT_EQ(api->calls, std::vector<std::string>{"place sl-new"});
  EXPECT_EQ(state().tagged_order_ids[0], (std::vector<std::string>{"old-1", "old-2"}));
  EXPECT_TRUE(state().conditional_in_flight.empty());
}

TEST_F(ConditionalPlacementTest, AnUnansweredPlacementIsResolvedByAQuery) {
  api->place_results.push_back({PlaceResult::Status::Unknown, {}, "request timed out"});
  api->found = std::optional<std::string>("new-5");
  auto out = run(stop_loss());
  EXPECT_EQ(out.status, Status::Placed);
  EXPECT_EQ(out.order_id, "new-5");
  EXPECT_EQ(api->calls,
            (std::vector<std::string>{"place sl-new", "find", "cancel old-1", "cancel old-2"}));

  api->calls.clear();
  api->place_results.push_back({PlaceResult::Status::Unknown, {}, "request timed out"});
  api->found = std::unexpected(std::string("connection reset"));
  out = run(stop_loss());
  EXPECT_EQ(out.status, Status::Unknown);  // never "failed"
  EXPECT_EQ(out.error, "request timed out");
  EXPECT_EQ(api->calls, (std::vector<std::string>{"place sl-new", "find"}));

  api->calls.clear();
  api->place_results.push_back({PlaceResult::Status::Unknown, {}, "request timed out"});
  api->found = std::optional<std::string>();
  out = run(stop_loss());
  EXPECT_EQ(out.status, Status::Rejected);
  EXPECT_EQ(api->calls, (std::vector<std::string>{"place sl-new", "find"}));
}

TEST_F(ConditionalPlacementTest, AnExchangeThatRefusesTwoGetsTheOldOnesCancelledFirst) {
  api->two_at_once = false;
  api->place_results.push_back({PlaceResult::Status::Placed, "new-9", {}});
  auto out = run(stop_loss());
  EXPECT_EQ(out.status, Status::Placed);
  EXPECT_EQ(api->calls, (std::vector<std::string>{"cancel old-1", "cancel old-2", "place sl-new"}));
  EXPECT_EQ(state().tagged_order_ids[0], std::vector<std::string>{"new-9"});
}

TEST_F(ConditionalPlacementTest, InvalidAndDuplicateRequestsSendNothing) {
  auto bad = stop_loss();
  bad.trigger_price.reset();
  auto out = run(bad);
  EXPECT_EQ(out.status, Status::Invalid);
  EXPECT_EQ(out.error, "StopMarket order requires trigger_price");

  auto held =
      ConditionalInFlight::acquire(books.handle.registry, "BTCUSDT", "k", OrderIdKind::StopLoss);
  ASSERT_TRUE(held.has_value());
  out = run(stop_loss());
  EXPECT_EQ(out.status, Status::Skipped);
  EXPECT_TRUE(api->calls.empty());
}

TEST_F(ConditionalPlacementTest, AbortingThePlacementClearsTheInFlightMark) {
  api->hang = true;
  auto task = spawn(rt, place_conditional_order(api, books.handle, "BTCUSDT", "k",
                                                OrderIdKind::StopLoss, stop_loss()));
  for (int i = 0; i < 2000 && !api->placing; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_TRUE(api->placing.load());
  {
    auto slot = books.book("BTCUSDT", "k").slot->lock();
    EXPECT_TRUE(slot.value()->conditional_in_flight.contains(OrderIdKind::StopLoss));
  }
  task.abort();
  auto joined = block_on(rt, task.join());
  ASSERT_TRUE(joined.has_value());
  EXPECT_FALSE(joined->has_value());
  auto slot = books.book("BTCUSDT", "k").slot->lock();
  EXPECT_TRUE(slot.value()->conditional_in_flight.empty());
  EXPECT_EQ(slot.value()->tagged_order_ids[0], (std::vector<std::string>{"old-1", "old-2"}));
}

}  // namespace
}  // namespace vantrell::core::account

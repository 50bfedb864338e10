#include "core/exchanges/common/sessions.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/stream/account_streams.h"

namespace vantrell::core::exchanges::common {
namespace {

struct Session {
  std::string api_key;
  int id = 0;
};

TEST(PreparedAuthPromotion, TakesThePreparedSessionOutEveryTime) {
  PreparedAuth<Session> prepared;
  std::vector<Session> active{{"A", 1}, {"B", 2}, {"A", 3}};
  bool changed = false;
  auto install = [&](Session s) {
    std::erase_if(active, [&](const Session& x) { return x.api_key == s.api_key; });
    active.push_back(std::move(s));
    changed = true;
  };

  auto none = prepared.promote("A", install);
  ASSERT_FALSE(none);
  EXPECT_EQ(none.error().to_string(), "No prepared auth to promote");

  prepared.prepare(Session{"A", 9});
  auto mismatch = prepared.promote("B", install);
  ASSERT_FALSE(mismatch);
  EXPECT_EQ(mismatch.error().to_string(), "Prepared auth key mismatch: expected A\u2026, got B\u2026");
  EXPECT_FALSE(prepared.has_prepared());  // dropped
  EXPECT_FALSE(changed);

  prepared.prepare(Session{"A", 10});
  ASSERT_TRUE(prepared.promote("A", install));
  EXPECT_FALSE(prepared.has_prepared());
  EXPECT_TRUE(changed);
  ASSERT_EQ(active.size(), 2u);
  EXPECT_EQ(active[0].id, 2);
  EXPECT_EQ(active[1].id, 10);
}

TEST(SignInFanOut, FirstRecordOfEachKey) {
  auto conn = [](std::string key, std::string name) {
    Connection c;
    c.api_key = std::move(key);
    c.name = std::move(name);
    return c;
  };
  const auto out =
      first_connection_per_key({conn("K1", "first"), conn("K2", "other"), conn("K1", "second")});
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].name, "first");
  EXPECT_EQ(out[1].name, "other");
}

TEST(SubscriptionKeyOf, NamesTheSymbolAndThePane) {
  OrderBookSubscription sub;
  sub.symbol = "BTCUSDT";
  sub.account_key = "acct";
  sub.subscriber_id = {2};
  sub.subscriber_number = 1;
  const stream::SubscriberKey pane{std::string("acct"), {2}, 1};
  EXPECT_EQ(subscription_key(sub), (stream::SubscriptionKey{"BTCUSDT", pane}));
  sub.account_key.reset();
  EXPECT_NE(subscription_key(sub).subscriber, pane);
}

TEST(ChartRelease, RemovesThePaneSlotsSession) {
  auto charts = std::make_shared<market::SharedCharts>();
  const market::ChartPaneId pane{1, 2, 3};
  bool aborted = false;
  charts->add(pane, market::ChartSlot::Primary,
              market::ChartSession{market::ChartCells::create(),
                                   market::ChartTask::from_abort([&] { aborted = true; })});
  ChartUnsubscribe request{"BTCUSDT", TimeFrame{}, pane, market::ChartSlot::Primary, charts};
  EXPECT_TRUE(release_chart(request));
  EXPECT_TRUE(aborted);
  EXPECT_EQ(charts->size(), 0u);
  EXPECT_TRUE(release_chart(request));  // nothing left: no error
}

TEST(PendingEventsDrain, EventsOnceThenEmpty) {
  stream::PendingEvents<AccountEvent> events;
  events.push({"K", "BTCUSDT", "rejected"});
  events.push({"K", "ETHUSDT", "filled"});
  EXPECT_EQ(events.take().size(), 2u);
  EXPECT_TRUE(events.take().empty());
}

}  // namespace
}  // namespace vantrell::core::exchanges::common

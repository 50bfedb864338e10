// The screener service's stream messages and polling replies, read from JSON.
#include "core/screener/records/signals.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "base/serde/serde.h"

namespace vantrell::core::screener::records {
namespace {

namespace sk = signal_kind;
namespace sm = server_message;

std::string error_of(std::string_view json) {
  auto r = read_server_message(json);
  return r ? std::string("ok") : r.error().to_string();
}

bool has(const std::string& text, std::string_view part) {
  return text.find(part) != std::string::npos;
}

Decimal dec(std::string_view s) {
  return Decimal::from_str(s).value();
}

// A signal whose kind is `kind` (a JSON object or array text).
std::string signal(std::string_view kind, std::string_view extra = "") {
  return std::string(
             R"({"id":"s1","source":"scan","ts":"2026-03-01T12:00:00+03:00","symbol":"BTCUSDT",)") +
         std::string(extra) + R"("kind":)" + std::string(kind) + "}";
}

std::string message(std::string_view kind, std::string_view extra = "") {
  return R"({"type":"signal","data":)" + signal(kind, extra) + "}";
}

constexpr std::string_view kDensity =
    R"({"type":"density","exchange":"binance","market":"futures","side":"ask",)"
    R"("price":"0.00012345","initial_qty":10,"current_qty":"7.5","initial_notional_usd":1e3,)"
    R"("current_notional_usd":750,"eaten_pct":"25","distance_pct":0.1,"touch_count":3,)"
    R"("lifetime_secs":5000000000,"status":"reduced","event_kind":"touched"})";

TEST(ScreenerMessages, EnvelopeCases) {
  EXPECT_EQ(read_server_message(R"({"type":"ping","ts":1,"data":[1,{"x":2}]})").value(),
            ServerMessage{sm::Ping{}});
  EXPECT_EQ(read_server_message(R"(["ping"])").value(), ServerMessage{sm::Ping{}});
  auto snap = read_server_message(R"({"data":[],"type":"snapshot"})");
  ASSERT_TRUE(snap) << snap.error().to_string();
  EXPECT_EQ(*snap, ServerMessage{sm::Snapshot{}});
  auto chunk = read_server_message(R"({"type":"snapshot_chunk","data":[)" + signal(kDensity) + "," +
                                   signal(R"({"type":"later_kind","x":[1]})") + "]}");
  ASSERT_TRUE(chunk) << chunk.error().to_string();
  const auto& data = std::get<sm::SnapshotChunk>(*chunk).data;
  ASSERT_EQ(data.size(), 2u);
  EXPECT_TRUE(std::holds_alternative<sk::Density>(data[0].kind));
  EXPECT_TRUE(std::holds_alternative<sk::Unknown>(data[1].kind));

  struct Case {
    std::string json;
    std::string_view error;
  };
  const Case cases[] = {
      {R"({"type":"Ping"})",
       "unknown variant `Ping`, expected one of `snapshot`, `snapshot_chunk`, `signal`, `ping`"},
      {R"({"type":"snapshot"})", "missing field `data`"},
      {R"({"data":[]})", "missing field `type`"},
      {R"({"type":"ping","type":"ping"})", "duplicate field `type`"},
      {R"({"type":1})", "expected internally tagged enum ServerMessage"},
      {R"("ping")", "expected internally tagged enum ServerMessage"},
      {R"({"type":"snapshot","data":[1]})", "expected struct Signal"},
      {R"(["snapshot"])", "struct variant ServerMessage::Snapshot with 1 element"},
      {R"({"type":)", "EOF"},
  };
  for (const Case& c : cases)
    EXPECT_TRUE(has(error_of(c.json), c.error)) << c.json << " -> " << error_of(c.json);
  // One bad signal fails the whole snapshot.
  EXPECT_NE(error_of(R"({"type":"snapshot","data":[)" + signal(kDensity) + "," +
                     signal(R"({"type":"density"})") + "]}"),
            "ok");
}

TEST(ScreenerMessages, SignalFields) {
  auto msg = read_server_message(message(R"({"type":"identical_prints","exchange":"okx",)"
                                         R"("market":"spot","side":"buy","volume_usd":"12.5",)"
                                         R"("batches":4,"prints_per_batch":10})",
                                         R"("link":null,"later":{"a":[1]},)"));
  ASSERT_TRUE(msg) << msg.error().to_string();
  const Signal& s = std::get<sm::SignalMessage>(*msg).data;
  EXPECT_EQ(s.id, "s1");
  EXPECT_EQ(s.ts.to_rfc3339(), "2026-03-01T09:00:00Z");
  EXPECT_TRUE(s.exchanges_spot.empty() && s.exchanges_futures.empty());
  EXPECT_FALSE(s.link);
  EXPECT_FALSE(s.expires_at);
  const auto& prints = std::get<sk::IdenticalPrints>(s.kind);
  EXPECT_EQ(prints.side, "buy");
  EXPECT_EQ(prints.market, Market::Spot);
  EXPECT_EQ(prints.volume_usd, dec("12.5"));

  const std::string no_offset = R"({"type":"signal","data":{"id":"s1","source":"x",)"
                                R"("ts":"2026-03-01T12:00:00","symbol":"A","kind":["unknown"]}})";
  EXPECT_NE(error_of(no_offset), "ok");
  EXPECT_NE(error_of(message(R"({"type":"unknown"})", R"("exchanges_spot":null,)")), "ok");
  EXPECT_TRUE(has(error_of(R"({"type":"signal","data":{"id":"s1"}})"), "missing field `source`"));
  // The array form of a signal needs all nine values, its kind last.
  EXPECT_TRUE(read_server_message(
      R"({"type":"signal","data":["s1","x","2026-03-01T12:00:00Z","A",["binance"],[],null,null,["unknown"]]})"));
  EXPECT_TRUE(has(error_of(R"({"type":"signal","data":["s1","x","2026-03-01T12:00:00Z","A"]})"),
                  "struct Signal with 9 elements"));
}

TEST(ScreenerMessages, KindRules) {
  auto density = read_server_message(message(kDensity));
  ASSERT_TRUE(density) << density.error().to_string();
  const auto& d = std::get<sk::Density>(std::get<sm::SignalMessage>(*density).data.kind);
  EXPECT_EQ(d.price, dec("0.00012345"));
  EXPECT_EQ(d.initial_notional_usd, dec("1000"));
  EXPECT_EQ(d.distance_pct, dec("0.1"));
  EXPECT_EQ(d.lifetime_secs, 5000000000u);
  EXPECT_EQ(d.status, DensityStatus::Reduced);
  EXPECT_EQ(d.event_kind, DensityEventKind::Touched);
  EXPECT_FALSE(d.trade_qty || d.avg_notional_usd || d.previous_lifetime_secs);
  // A price given as a number reads the same as the text.
  std::string numeric(kDensity);
  numeric.replace(numeric.find(R"("0.00012345")"), 12, "0.00012345");
  EXPECT_EQ(
      std::get<sk::Density>(
          std::get<sm::SignalMessage>(read_server_message(message(numeric)).value()).data.kind)
          .price,
      d.price);

  auto activity = read_server_message(message(
      R"({"type":"activity","spread_pct":1,"trades_per_min":2,"volume_per_min_usd":3,)"
      R"("liquidity_up_10pct_usd":4,"liquidity_down_10pct_usd":5,"theoretical_pnl_per_min_usd":"6.5"})"));
  ASSERT_TRUE(activity) << activity.error().to_string();
  const auto& a = std::get<sk::Activity>(std::get<sm::SignalMessage>(*activity).data.kind);
  EXPECT_TRUE(a.tags.empty() && a.print_gaps.empty());
  EXPECT_FALSE(a.token_age_days);

  // Tags by index; unknown names and indexes past the end are Unknown; others fail.
  struct Case {
    std::string kind;
    int alternative;  // -1: the message fails
  };
  std::string by_index(kDensity);
  by_index.replace(by_index.find(R"("density")"), 9, "1");
  const Case cases[] = {
      {by_index, 1},
      {R"({"type":7,"anything":{"x":1}})", 3},
      {R"({"type":"spike","price":"not a number"})", 3},
      {R"({"type":-1})", -1},
      {R"({"type":true})", -1},
      {R"(["unknown"])", 3},
      {R"(["unknown", 1])", -1},
      {R"(["identical_prints","okx","spot","sell","1",2,3])", 2},
      {R"(["identical_prints","okx","spot","sell","1",2])", -1},
      {R"({"type":"activity","tags":["non-yorsh"]})", -1},
      {R"({"type":"identical_prints","exchange":"okx","market":"Spot","side":"buy",)"
       R"("volume_usd":1,"batches":1,"prints_per_batch":1})",
       -1},
  };
  for (const Case& c : cases) {
    auto r = read_server_message(message(c.kind));
    if (c.alternative < 0) {
      EXPECT_FALSE(r) << c.kind;
    } else {
      ASSERT_TRUE(r) << c.kind << " -> " << r.error().to_string();
      EXPECT_EQ(std::get<sm::SignalMessage>(*r).data.kind.index(),
                static_cast<std::size_t>(c.alternative))
          << c.kind;
    }
  }
  EXPECT_TRUE(has(error_of(message(R"(["identical_prints","okx","spot","sell","1",2])")),
                  "struct variant SignalKind::IdenticalPrints with 6 elements"));

  // Field rules inside a density.
  auto density_with = [&](std::string_view from, std::string_view to) {
    std::string k(kDensity);
    k.replace(k.find(from), from.size(), to);
    return error_of(message(k));
  };
  EXPECT_TRUE(has(density_with(R"(,"event_kind":"touched")", ""), "missing field `event_kind`"));
  EXPECT_NE(density_with(R"("side":"ask")", R"("side":"buy")"), "ok");
  EXPECT_NE(density_with(R"("touch_count":3)", R"("touch_count":"3")"), "ok");
  EXPECT_NE(density_with(R"("touch_count":3)", R"("touch_count":4294967296)"), "ok");
  EXPECT_NE(density_with(R"("touch_count":3)", R"("touch_count":-1)"), "ok");
  EXPECT_NE(density_with(R"("price":"0.00012345")", R"("price":"abc")"), "ok");
  EXPECT_NE(density_with(R"("price":"0.00012345")", R"("price":true)"), "ok");
  EXPECT_TRUE(has(density_with(R"("price":"0.00012345")", R"("price":1,"price":2)"),
                  "duplicate field `price`"));
  EXPECT_EQ(density_with(R"("status":"reduced")", R"("status":{"dead":null})"), "ok");
  EXPECT_NE(density_with(R"("status":"reduced")", R"("status":{"dead":1})"), "ok");
  EXPECT_EQ(density_with(R"("price":"0.00012345")", R"("price":"1.5e3")"), "ok");
}

TEST(ScreenerMessages, PollingReplies) {
  auto page = read_poll_response(R"({"type":"snapshot_page","cursor":9,"data":[],"more":true})");
  ASSERT_TRUE(page) << page.error().to_string();
  const auto& p = std::get<poll_response::SnapshotPage>(*page);
  EXPECT_EQ(p.cursor, 9u);
  EXPECT_TRUE(p.more);
  EXPECT_FALSE(p.last_id);
  EXPECT_TRUE(std::holds_alternative<poll_response::Delta>(
      read_poll_response(R"({"type":"delta","cursor":1,"data":[]})").value()));
  auto bad = read_poll_response(R"({"type":"ping"})");
  ASSERT_FALSE(bad);
  EXPECT_TRUE(has(bad.error().to_string(),
                  "unknown variant `ping`, expected one of `snapshot`, `snapshot_page`, `delta`"));
  EXPECT_FALSE(read_poll_response(R"({"type":2,"cursor":1,"data":[]})"));
}

}  // namespace
}  // namespace vantrell::core::screener::records

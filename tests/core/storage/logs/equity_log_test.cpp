// The equity log: its RON file, the entry forms in every format and the 90-day prune.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "base/serde/serde.h"
#include "core/storage/logs/equity_log.h"
#include "tests/core/storage/fixture.h"

namespace vantrell::core::storage::logs {
namespace {

using market::ExchangeName;
using market::MarketType;
using storage_test::read_text;
using storage_test::write_text;

Decimal dec(std::string_view s) {
  return Decimal::from_str(s).value();
}
DateTime at(std::string_view rfc3339) {
  auto t = from_bytes<DateTime>(Format::Json, "\"" + std::string(rfc3339) + "\"");
  return t.value();
}

const Exchange kBinanceFutures{ExchangeName::Binance, MarketType::Futures};
const Exchange kBinanceSpot{ExchangeName::Binance, MarketType::Spot};
const Exchange kBybitSpot{ExchangeName::Bybit, MarketType::Spot};

class EquityLogStore : public storage_test::DataFolder {};

TEST_F(EquityLogStore, WritesEntriesInTheStoredLayout) {
  ASSERT_TRUE(save_equity_log({}));
  EXPECT_EQ(read_text(path("data/equity_log.ron")), "(\n    entries: [],\n)");

  EquityLogEntry whole{at("2024-05-01T12:30:45Z"), {}, {}};
  EquityLogEntry filled{at("2024-05-01T12:30:45.120Z"),
                        {{{kBybitSpot, "b"}, dec("2")},
                         {{kBinanceFutures, "ab"}, dec("3")},
                         {{kBinanceSpot, "z"}, dec("1.50")},
                         {{kBinanceFutures, "a"}, dec("4")}},
                        {{kBinanceSpot, dec("7")}}};
  ASSERT_TRUE(save_equity_log({whole, filled}));
  const std::string text = read_text(path("data/equity_log.ron"));
  EXPECT_NE(text.find("time: \"2024-05-01T12:30:45Z\",\n            per_account: {},\n        ),"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("time: \"2024-05-01T12:30:45.120Z\""), std::string::npos);
  EXPECT_NE(text.find("\"1.50\""), std::string::npos);
  // Binance spot, then Binance futures with "a" before "ab", then Bybit.
  const auto spot = text.find("\"z\"");
  const auto a = text.find("\"a\"");
  const auto ab = text.find("\"ab\"");
  const auto bybit = text.find("Bybit");
  EXPECT_TRUE(spot < a && a < ab && ab < bybit) << text;
  EXPECT_EQ(text.find("per_exchange"), text.rfind("per_exchange"));

  auto loaded = load_equity_log();
  ASSERT_TRUE(loaded) << loaded.error().to_string();
  EXPECT_EQ(loaded->entries, (std::vector<EquityLogEntry>{whole, filled}));
  EXPECT_EQ(loaded->revision, 0u);
}

TEST_F(EquityLogStore, ReadsLenientForms) {
  write_text(path("data/equity_log.ron"),
             "EquityLog(entries: [\n"
             "  EquityLogEntry(time: \"2024-05-01T15:30:45+03:00\", other: [1, 2]),\n"
             "  (time: \"2024-05-01T00:00:00.123456Z\", per_account: {\n"
             "      ((name: Okx, market_type: Spot), \"k\"): 5,\n"
             "      (Exchange(name: Okx, market_type: Spot), \"k\"): \"6.0\",\n"
             "  }),\n"
             "])");
  auto loaded = load_equity_log();
  ASSERT_TRUE(loaded) << loaded.error().to_string();
  ASSERT_EQ(loaded->entries.size(), 2u);
  EXPECT_EQ(loaded->entries[0].time, at("2024-05-01T12:30:45Z"));
  EXPECT_TRUE(loaded->entries[0].per_account.empty());
  const AccountKey okx{{ExchangeName::Okx, MarketType::Spot}, "k"};
  EXPECT_EQ(loaded->entries[1].per_account.at(okx).to_string(), "6.0");

  ASSERT_TRUE(save_equity_log(loaded->entries));
  const std::string text = read_text(path("data/equity_log.ron"));
  EXPECT_NE(text.find("\"2024-05-01T12:30:45Z\""), std::string::npos);
  EXPECT_NE(text.find("\"2024-05-01T00:00:00.123456Z\""), std::string::npos);
  EXPECT_EQ(text.find("other"), std::string::npos);

  write_text(path("data/equity_log.ron"), "()");
  EXPECT_TRUE(load_equity_log()->entries.empty());
}

TEST_F(EquityLogStore, RefusesBadEntries) {
  const std::pair<std::string, std::string> cases[] = {
      {"(entries: [(per_account: {})])", "time"},
      {"(entries: [(time: \"2024-05-01T00:00:00Z\", per_account: {}, per_account: {})])",
       "per_account"},
      {"(entries: [], entries: [])", "entries"},
      {"(entries: [(time: \"2024-05-01T00:00:00Z\", per_account: {((name: Okx, market_type: "
       "Spot), \"k\", \"x\"): \"1\"})])",
       ""},
      {"(entries: [(time: 5)])", ""},
      {"(entries: []) x", ""},
  };
  for (const auto& [body, field] : cases) {
    SCOPED_TRACE(body);
    write_text(path("data/equity_log.ron"), body);
    auto r = load_equity_log();
    ASSERT_FALSE(r);
    EXPECT_FALSE(r.error().is_not_found());
    EXPECT_NE(r.error().to_string().find(field), std::string::npos) << r.error().to_string();
  }
  std::filesystem::remove(path("data/equity_log.ron"));
  EXPECT_TRUE(load_equity_log().error().is_not_found());
}

TEST_F(EquityLogStore, PruneKeepsTheCutoffAndCountsOnce) {
  // The manual clock stands at 2024-01-01T00:00:00Z; the cutoff is 90 days earlier.
  const DateTime cutoff = at("2023-10-03T00:00:00Z");
  EquityLog log;
  log.entries = {{cutoff, {}, {}},
                 {cutoff - TimeDelta::nanoseconds(1), {}, {}},
                 {at("2024-06-01T00:00:00Z"), {}, {}},
                 {at("2023-01-01T00:00:00Z"), {}, {}},
                 {at("2023-12-01T00:00:00Z"), {}, {}}};
  prune_expired_entries(log);
  ASSERT_EQ(log.entries.size(), 3u);
  EXPECT_EQ(log.entries[0].time, cutoff);
  EXPECT_EQ(log.entries[1].time, at("2024-06-01T00:00:00Z"));
  EXPECT_EQ(log.revision, 1u);
  trim_equity_log(log);
  EXPECT_EQ(log.revision, 1u);
  EquityLog empty;
  prune_expired_entries(empty);
  EXPECT_EQ(empty.revision, 0u);
}

TEST(EquityLogForms, YamlAndMessagePack) {
  const EquityLogEntry entry{at("2024-05-01T12:30:45Z"), {{{kBinanceSpot, "k"}, dec("1")}}, {}};
  const std::string yaml = to_bytes(Format::Yaml, entry).value();
  EXPECT_EQ(yaml.find("per_exchange"), std::string::npos) << yaml;
  EXPECT_EQ(from_bytes<EquityLogEntry>(Format::Yaml, yaml).value(), entry);
  const std::string mp = to_msgpack(entry);
  EXPECT_EQ(static_cast<unsigned char>(mp[0]), 0x82);
  EXPECT_EQ(from_bytes<EquityLogEntry>(Format::MessagePack, mp).value(), entry);

  // [time] reads with two empty maps; four elements are refused.
  const std::string one(
      "\x91\xb4"
      "2024-05-01T12:30:45Z",
      22);
  auto r = from_bytes<EquityLogEntry>(Format::MessagePack, one);
  ASSERT_TRUE(r) << r.error().to_string();
  EXPECT_TRUE(r->per_account.empty() && r->per_exchange.empty());
  const std::string four = std::string(
                               "\x94\xb4"
                               "2024-05-01T12:30:45Z",
                               22) +
                           "\x80\x80\xc0";
  EXPECT_FALSE(from_bytes<EquityLogEntry>(Format::MessagePack, four));

  EXPECT_TRUE(from_bytes<EquityLog>(Format::Yaml, "").value().entries.empty());
}

}  // namespace
}  // namespace vantrell::core::storage::logs

// The funding log: its RON file, the merge of fetched payments and the 90-day trim.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "base/serde/serde.h"
#include "core/storage/logs/funding_log.h"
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
  return from_bytes<DateTime>(Format::Json, "\"" + std::string(rfc3339) + "\"").value();
}

const Exchange kBybitFutures{ExchangeName::Bybit, MarketType::Futures};

class FundingLogStore : public storage_test::DataFolder {};

TEST_F(FundingLogStore, WritesAndReadsTheFile) {
  ASSERT_TRUE(save_funding_log({}));
  EXPECT_EQ(read_text(path("data/funding_log.ron")), "(\n    entries: [],\n)");

  const FundingEntry entry{kBybitFutures, "key", "BTCUSDT", dec("-0.01250000"),
                           at("2023-12-01T08:00:00.120Z")};
  ASSERT_TRUE(save_funding_log({entry}));
  EXPECT_EQ(read_text(path("data/funding_log.ron")),
            "(\n"
            "    entries: [\n"
            "        (\n"
            "            exchange: (\n"
            "                name: Bybit,\n"
            "                market_type: Futures,\n"
            "            ),\n"
            "            api_key: \"key\",\n"
            "            symbol: \"BTCUSDT\",\n"
            "            amount: \"-0.01250000\",\n"
            "            time: \"2023-12-01T08:00:00.120Z\",\n"
            "        ),\n"
            "    ],\n"
            ")");
  auto loaded = load_funding_log();
  ASSERT_TRUE(loaded) << loaded.error().to_string();
  EXPECT_EQ(loaded->entries, std::vector<FundingEntry>{entry});

  write_text(path("data/funding_log.ron"),
             "FundingLog(entries: [FundingEntry(exchange: (name: Bybit, market_type: Futures), "
             "api_key: \"k\", symbol: \"S\", amount: 1.5, time: \"2023-12-01T11:00:00+03:00\", "
             "extra: 1)])");
  loaded = load_funding_log();
  ASSERT_TRUE(loaded) << loaded.error().to_string();
  EXPECT_EQ(loaded->entries[0].time, at("2023-12-01T08:00:00Z"));
  EXPECT_EQ(loaded->entries[0].amount, dec("1.5"));

  const std::string bad[] = {
      "(entries: [(exchange: (name: Bybit, market_type: Futures), api_key: \"k\", symbol: "
      "\"S\", amount: \"1\")])",
      "Funding(entries: [])",
      "(entries: [(exchange: (name: Bybit, market_type: Swap), api_key: \"k\", symbol: \"S\", "
      "amount: \"1\", time: \"2023-12-01T08:00:00Z\")])",
  };
  for (const auto& body : bad) {
    write_text(path("data/funding_log.ron"), body);
    EXPECT_FALSE(load_funding_log()) << body;
  }
  write_text(path("data/funding_log.ron"), "()");
  EXPECT_TRUE(load_funding_log()->entries.empty());
}

TEST_F(FundingLogStore, MergeAddsEachPaymentOnce) {
  FundingLog log;
  const std::vector<FetchedFundingPayment> first{
      {"BTCUSDT", dec("1.0"), at("2023-12-02T00:00:00.000100Z")},
      {"BTCUSDT", dec("1.0"), at("2023-12-01T00:00:00Z")},
      {"BTCUSDT", dec("1.00"), at("2023-12-01T00:00:00.000900Z")},  // the same payment
  };
  EXPECT_TRUE(merge_funding_payments(log, kBybitFutures, "k", first));
  ASSERT_EQ(log.entries.size(), 2u);
  EXPECT_EQ(log.entries[0].time, at("2023-12-01T00:00:00Z"));
  EXPECT_EQ(log.revision, 1u);

  // Known payments add nothing; another account or amount is another payment.
  EXPECT_FALSE(merge_funding_payments(log, kBybitFutures, "k", first));
  EXPECT_EQ(log.revision, 1u);
  const std::vector<FetchedFundingPayment> second{
      {"BTCUSDT", dec("1"), at("2023-12-01T00:00:00Z")},
      {"BTCUSDT", dec("2"), at("2023-12-01T00:00:00Z")},
  };
  EXPECT_TRUE(merge_funding_payments(log, kBybitFutures, "other", second));
  EXPECT_EQ(log.entries.size(), 4u);
  EXPECT_EQ(log.revision, 2u);

  // A merge of known payments still trims.
  log.entries.push_back({kBybitFutures, "k", "OLD", dec("1"), at("2023-01-01T00:00:00Z")});
  EXPECT_FALSE(merge_funding_payments(log, kBybitFutures, "k", first));
  EXPECT_EQ(log.entries.size(), 4u);
  EXPECT_EQ(log.revision, 3u);
}

TEST_F(FundingLogStore, TrimRemovesOldEntriesWhereverTheyStand) {
  const DateTime cutoff = at("2023-10-03T00:00:00Z");
  FundingLog log;
  for (DateTime t : {at("2023-12-01T00:00:00Z"), cutoff - TimeDelta::nanoseconds(1), cutoff,
                     at("2023-01-01T00:00:00Z"), at("2023-11-01T00:00:00Z")}) {
    log.entries.push_back({kBybitFutures, "k", "S", dec("1"), t});
  }
  trim_funding_log(log);
  ASSERT_EQ(log.entries.size(), 3u);
  EXPECT_EQ(log.entries[1].time, cutoff);
  EXPECT_EQ(log.revision, 1u);
  trim_funding_log(log);
  EXPECT_EQ(log.revision, 1u);
}

TEST(FundingLogForms, MessagePackArrays) {
  const std::string short_entry(
      "\x81\xa7"
      "entries\x91\x92\x92\x09\x01\xa1k");
  auto r = from_bytes<FundingLog>(Format::MessagePack, short_entry);
  ASSERT_FALSE(r);
  EXPECT_NE(r.error().to_string().find("invalid length 2, expected struct FundingEntry with 5 "
                                       "elements"),
            std::string::npos)
      << r.error().to_string();
  EXPECT_TRUE(from_bytes<FundingLog>(Format::MessagePack, std::string("\x90", 1)));
  EXPECT_FALSE(from_bytes<FundingLog>(Format::MessagePack, std::string("\x92\x90\x90", 3)));
}

}  // namespace
}  // namespace vantrell::core::storage::logs

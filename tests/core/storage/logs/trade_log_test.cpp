// The trade log: its MessagePack file, the legacy RON file, the entry forms, the key and
// the 90-day trim with the shared list and the key index.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "base/serde/serde.h"
#include "core/storage/logs/trade_log.h"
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

const Exchange kBinanceFutures{ExchangeName::Binance, MarketType::Futures};

TradeLogEntry entry_at(std::string_view time, std::string order_id = "1") {
  return {kBinanceFutures, "key",    std::move(order_id), "BTCUSDT",       "USDT",  dec("100.50"),
          dec("2.50"),     dec("0"), dec("0.1"),          TradeSide::Sell, at(time)};
}

std::string hex_prefix(std::string_view bytes, std::size_t n) {
  std::string out;
  for (std::size_t i = 0; i < n && i < bytes.size(); ++i) {
    out += fmt::format("{:02X}", static_cast<unsigned char>(bytes[i]));
  }
  return out;
}

class TradeLogStore : public storage_test::DataFolder {};

TEST_F(TradeLogStore, SavesMessagePackAndReadsBothFiles) {
  const TradeLogEntries entries{entry_at("2023-12-01T12:30:45Z"),
                                entry_at("2023-12-01T12:30:45.120Z", "2")};
  ASSERT_TRUE(save_trade_log(entries));
  const std::string bytes = read_text(path("data/trade_log.msgpack"));
  EXPECT_EQ(bytes, encode_trade_log_msgpack(entries));
  // {"entries": [ {11 pairs: "exchange": {2 pairs ...
  EXPECT_EQ(hex_prefix(bytes, 20), "81A7656E7472696573928BA865786368616E6765");
  auto loaded = load_trade_log(kTradeLogPath);
  ASSERT_TRUE(loaded) << loaded.error().to_string();
  EXPECT_EQ(*loaded->entries, entries);
  EXPECT_EQ(loaded->revision, 0u);
  EXPECT_FALSE(loaded->key_index);
  EXPECT_FALSE(loaded->save_in_flight->load());

  write_text(path("data/trade_log.ron"),
             "TradeLog(entries: [TradeLogEntry(exchange: (name: Binance, market_type: Futures), "
             "api_key: \"key\", order_id: \"1\", symbol: \"BTCUSDT\", quote_asset: \"USDT\", "
             "price: \"100.50\", qty: \"2.50\", pnl: \"0\", side: Sell, "
             "time: \"2023-12-01T15:30:45+03:00\", note: 1)])");
  auto legacy = load_trade_log(kLegacyTradeLogPath);
  ASSERT_TRUE(legacy) << legacy.error().to_string();
  ASSERT_EQ(legacy->entries->size(), 1u);
  EXPECT_TRUE(legacy->entries->front().fee.is_zero());
  EXPECT_EQ(legacy->entries->front().time, at("2023-12-01T12:30:45Z"));

  std::filesystem::remove(path("data/trade_log.ron"));
  EXPECT_TRUE(load_trade_log(kLegacyTradeLogPath).error().is_not_found());
  write_text(path("data/trade_log.msgpack"), "");
  auto empty = load_trade_log(kTradeLogPath);
  ASSERT_FALSE(empty);
  EXPECT_FALSE(empty.error().is_not_found());
}

TEST_F(TradeLogStore, SaveJobSharesTheListWhileInFlight) {
  TradeLog log;
  log.entries_for_change().push_back(entry_at("2023-12-01T12:30:45Z"));
  auto job = make_trade_log_save_job(log);
  EXPECT_TRUE(log.save_in_flight->load());
  EXPECT_EQ(log.entries.use_count(), 2);
  // A change meanwhile goes to a copy; the job writes the list as it was.
  log.entries_for_change().push_back(entry_at("2023-12-01T12:30:46Z"));
  ASSERT_TRUE(job());
  EXPECT_FALSE(log.save_in_flight->load());
  EXPECT_EQ(load_trade_log(kTradeLogPath)->entries->size(), 1u);

  {
    auto dropped = make_trade_log_save_job(log);
    EXPECT_TRUE(log.save_in_flight->load());
  }
  EXPECT_FALSE(log.save_in_flight->load());
  EXPECT_EQ(log.entries.use_count(), 1);
}

// The file's own writer gives the generic writer's bytes: every exchange and market name,
// both sides, decimals of every scale and sign, times of every fraction width and era, texts
// at each MessagePack header width, and lists at each array header width.
TEST(TradeLogForms, OwnWriterGivesTheGenericBytes) {
  const auto generic = [](const TradeLogEntries& entries) {
    return to_bytes(Format::MessagePack, TradeLogFile{entries}).value();
  };
  const std::string_view decimals[] = {"0",     "0.10",   "-1.25", "100.50",
                                       "3.5",   "0.0213", "-0.000000000000000001",
                                       "79228162514264337593543950335",
                                       "-7922816251426433759354395.0335"};
  const std::string_view times[] = {"2023-12-01T12:30:45Z",         "2023-12-01T12:30:45.120Z",
                                    "2023-12-01T12:30:45.120100Z",  "2023-12-01T12:30:45.000000001Z",
                                    "1969-12-31T23:59:59.999Z",     "1900-01-01T00:00:00Z",
                                    "9999-12-31T23:59:59.999999999Z"};
  const std::string texts[] = {"",
                               "BTCUSDT",
                               std::string(31, 'a'),
                               std::string(32, 'b'),
                               std::string(255, 'c'),
                               std::string(256, 'd'),
                               std::string(65535, 'e'),
                               std::string(65536, 'f'),
                               "ключ \"q\"\n\u00e9"};
  TradeLogEntries entries;
  std::size_t i = 0;
  for (const ExchangeName name : market::all_exchange_names()) {
    for (const MarketType type :
         {MarketType::Spot, MarketType::Futures, MarketType::Forex, MarketType::Moex}) {
      TradeLogEntry e = entry_at(times[i % std::size(times)], texts[i % std::size(texts)]);
      e.exchange = Exchange{name, type};
      e.api_key = texts[(i + 1) % std::size(texts)];
      e.symbol = texts[(i + 2) % std::size(texts)];
      e.quote_asset = texts[(i + 3) % std::size(texts)];
      e.price = dec(decimals[i % std::size(decimals)]);
      e.qty = dec(decimals[(i + 1) % std::size(decimals)]);
      e.pnl = dec(decimals[(i + 2) % std::size(decimals)]);
      e.fee = dec(decimals[(i + 3) % std::size(decimals)]);
      e.side = i % 2 ? TradeSide::Sell : TradeSide::Buy;
      entries.push_back(std::move(e));
      ++i;
    }
  }
  EXPECT_EQ(encode_trade_log_msgpack(entries), generic(entries));
  TradeLogEntries small;
  for (const auto& e : entries) {
    if (e.api_key.size() + e.order_id.size() + e.symbol.size() + e.quote_asset.size() < 600) {
      small.push_back(e);
    }
  }
  for (const std::size_t n : {0u, 1u, 15u, 16u, 65535u, 65536u}) {
    TradeLogEntries list;
    list.reserve(n);
    for (std::size_t k = 0; k < n; ++k) list.push_back(small[k % small.size()]);
    const std::string ours = encode_trade_log_msgpack(list);
    ASSERT_EQ(ours, generic(list)) << n << " entries";
    EXPECT_EQ(from_bytes<TradeLogFile>(Format::MessagePack, ours).value().entries, list);
  }
}

TEST(TradeLogForms, EntryReaders) {
  const auto entry = entry_at("2024-05-01T12:30:45Z");
  const std::string map = to_msgpack(entry);
  EXPECT_EQ(static_cast<unsigned char>(map[0]), 0x8b);
  EXPECT_EQ(from_bytes<TradeLogEntry>(Format::MessagePack, map).value(), entry);
  EXPECT_EQ(from_bytes<TradeLogEntry>(Format::Yaml, to_bytes(Format::Yaml, entry).value()).value(),
            entry);

  // The same entry as an array of its eleven values, the side as index 1.
  std::string array =
      "\x9b\x92\xa7"
      "Binance\xa7"
      "Futures\xa3key\xa1"
      "1\xa7"
      "BTCUSDT\xa4USDT\xa6"
      "100.50\xa4"
      "2.50\xa1"
      "0\xa3"
      "0.1\x01\xb4"
      "2024-05-01T12:30:45Z";
  EXPECT_EQ(from_bytes<TradeLogEntry>(Format::MessagePack, array).value(), entry);
  array[0] = '\x9c';
  EXPECT_FALSE(from_bytes<TradeLogEntry>(Format::MessagePack, array + "\xc0"));

  const std::pair<std::string, std::string> bad[] = {
      {"exchange: {name: Binance, market_type: Spot}\napi_key: k\norder_id: '1'\nsymbol: S\n"
       "quote_asset: Q\nqty: '1'\npnl: '0'\ntime: '2024-05-01T12:30:45Z'\n",
       "missing field `price`"},
      {"exchange: {name: Binance, market_type: Spot}\napi_key: k\napi_key: k\n",
       "duplicate field `api_key`"},
      {"exchange: {name: Binance, market_type: Spot}\napi_key: k\norder_id: '1'\nsymbol: S\n"
       "quote_asset: Q\nprice: '1'\nqty: '1'\npnl: '0'\nside: buy\ntime: "
       "'2024-05-01T12:30:45Z'\n",
       "buy"},
      {"", "missing field `exchange`"},
  };
  for (const auto& [yaml, message] : bad) {
    auto r = from_bytes<TradeLogEntry>(Format::Yaml, yaml);
    ASSERT_FALSE(r) << yaml;
    EXPECT_NE(r.error().to_string().find(message), std::string::npos) << r.error().to_string();
  }
}

TEST(TradeLogForms, RootAndSideForms) {
  struct Case {
    std::string bytes;
    std::string outcome;  // "ok" or a part of the error text
  };
  const Case roots[] = {
      {"\x91\x90", "ok"},
      {"\x90", "ok"},
      {"\x80", "ok"},
      {"\x82\xa5other\x01\xa7"
       "entries\x90",
       "ok"},
      {"\x92\x90\x90", "array had incorrect length, expected 1"},
      {"\x82\xa7"
       "entries\x90\xa7"
       "entries\x90",
       "duplicate field `entries`"},
      {"", ""},
  };
  for (const auto& c : roots) {
    auto r = from_bytes<TradeLogFile>(Format::MessagePack, c.bytes);
    const std::string got = r ? "ok" : r.error().to_string();
    EXPECT_NE(got.find(c.outcome), std::string::npos) << got;
    if (c.outcome != "ok") {
      EXPECT_FALSE(r);
    }
  }
  EXPECT_EQ(from_bytes<TradeSide>(Format::Yaml, "!Sell\n").value(), TradeSide::Sell);
  EXPECT_EQ(from_bytes<TradeSide>(Format::MessagePack, std::string("\x81\xa4Sell\xc0")).value(),
            TradeSide::Sell);
  EXPECT_EQ(from_bytes<TradeSide>(Format::MessagePack, std::string("\x01")).value(),
            TradeSide::Sell);
  EXPECT_EQ(from_bytes<TradeSide>(Format::MessagePack, std::string("\x02")).error().to_string(),
            "invalid value: integer `2`, expected variant index 0 <= i < 2");
}

TEST(TradeLogKeys, QuantityByValueAndTimeToTheMillisecond) {
  auto a = entry_at("2024-05-01T12:30:45.120100Z");
  auto b = entry_at("2024-05-01T12:30:45.120900Z");
  b.qty = dec("2.5");
  b.price = dec("1");
  b.fee = dec("5");
  EXPECT_EQ(fill_record_from_live(a), fill_record_from_live(b));
  EXPECT_EQ(TradeLogKeyHash{}(fill_record_from_live(a)),
            TradeLogKeyHash{}(fill_record_from_live(b)));
  EXPECT_TRUE(fill_record_matches(b, fill_record_from_live(a)));
  b.side = TradeSide::Buy;
  EXPECT_NE(fill_record_from_live(a), fill_record_from_live(b));
}

class TradeLogTrim : public storage_test::DataFolder {};

TEST_F(TradeLogTrim, DropsTheLeadingExpiredEntries) {
  // The clock stands at 2024-01-01T00:00:00Z; the cutoff is 2023-10-03T00:00:00Z.
  TradeLog log;
  *log.entries = {entry_at("2023-09-01T00:00:00Z", "old"),
                  entry_at("2023-10-02T23:59:59.999999999Z", "old"),
                  entry_at("2023-10-03T00:00:00Z", "cut"), entry_at("2023-12-01T00:00:00Z", "new")};
  build_trade_log_key_index(log);
  EXPECT_EQ(log.key_index->size(), 4u);
  const auto shared = log.entries;  // a save job's handle
  trim_trade_log(log);
  ASSERT_EQ(log.entries->size(), 2u);
  EXPECT_EQ(log.entries->front().order_id, "cut");
  EXPECT_EQ(shared->size(), 4u);
  EXPECT_EQ(log.key_index->size(), 2u);
  EXPECT_EQ(log.revision, 1u);
  trim_trade_log(log);
  EXPECT_EQ(log.revision, 1u);

  // Out of order: the first entry is recent, so nothing is removed.
  TradeLog unsorted;
  *unsorted.entries = {entry_at("2023-12-01T00:00:00Z"), entry_at("2023-01-01T00:00:00Z")};
  trim_trade_log(unsorted);
  EXPECT_EQ(unsorted.entries->size(), 2u);
  EXPECT_EQ(unsorted.revision, 0u);
}

TEST(TradeLogTimeRange, EntriesOfOneMillisecond) {
  const TradeLogEntries entries{
      entry_at("2024-05-01T12:30:45.119Z", "a"), entry_at("2024-05-01T12:30:45.120Z", "b"),
      entry_at("2024-05-01T12:30:45.120999Z", "c"), entry_at("2024-05-01T12:30:45.121Z", "d")};
  auto range = trade_log_time_range(entries, at("2024-05-01T12:30:45.120Z").timestamp_millis());
  ASSERT_EQ(range.size(), 2u);
  EXPECT_EQ(range[0].order_id, "b");
  EXPECT_EQ(range[1].order_id, "c");
  EXPECT_TRUE(trade_log_time_range(entries, 0).empty());
}

}  // namespace
}  // namespace vantrell::core::storage::logs

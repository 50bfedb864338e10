#include <gtest/gtest.h>

#include "base/decimal/decimal.h"
#include "base/time/parse.h"
#include "core/storage/caches/exchange_metadata_cache.h"
#include "core/storage/caches/symbols_cache.h"
#include "tests/core/storage/fixture.h"
#include "tests/core/storage/hex.h"

namespace {

using namespace storage_test;
using namespace vantrell::core::storage::caches;
using vantrell::DateTime;
using vantrell::Decimal;
using vantrell::LogLevel;
using vantrell::core::market::Exchange;
using vantrell::core::market::ExchangeName;
using vantrell::core::market::MarketType;
using vantrell::core::market::Symbol;

DateTime at(const char* text) {
  return vantrell::parse_rfc3339(text).value();
}
Decimal dec(const char* text) {
  return Decimal::from_str(text).value();
}

const Exchange kBinanceFutures{ExchangeName::Binance, MarketType::Futures};
const Exchange kOkxFutures{ExchangeName::Okx, MarketType::Futures};

Symbol btcusdt() {
  return Symbol{"BTCUSDT", {"BTC", "USDT"}, dec("0.1"), dec("0.001"), dec("1"), dec("5"), true};
}

// The worked example of the file layout: one entry, Binance futures, one symbol.
constexpr std::string_view kSymbolsCacheGolden =
    "8182a46e616d65a742696e616e6365ab6d61726b65745f74797065a74675747572657382aa666574"
    "636865645f6174b4323032352d30332d30315431323a30303a30305aa773796d626f6c739187a673"
    "796d626f6ca742544355534454a47061697282a462617365a3425443a571756f7465a455534454af"
    "70726963655f707265636973696f6ea3302e31ae73697a655f707265636973696f6ea5302e303031"
    "ad636f6e74726163745f73697a65a131ac6d696e5f6e6f74696f6e616ca135a774726164696e67c3";

// One entry, OKX futures, followed by the header of a 300-byte blob.
constexpr std::string_view kMetadataCacheGoldenHead =
    "8182a46e616d65a34f6b78ab6d61726b65745f74797065a74675747572657382aa66657463686564"
    "5f6174b4323032352d30332d30315431323a30303a30305aa4626c6f62da012c";

class SymbolsCacheFile : public DataFolder {
 protected:
  void SetUp() override {
    DataFolder::SetUp();
    if (vantrell::serde::format_engine(vantrell::Format::MessagePack) == nullptr) GTEST_SKIP();
  }
  fs::path file() const { return path("data/symbols_cache.msgpack"); }
  fs::path metadata_file() const { return path("data/exchange_metadata.msgpack"); }
};

TEST_F(SymbolsCacheFile, WritesTheWorkedExampleByteForByte) {
  SymbolsCache cache;
  cache[kBinanceFutures] = SymbolsCacheEntry{at("2025-03-01T12:00:00Z"), {btcusdt()}};
  ASSERT_TRUE(save_symbols_cache(cache));
  EXPECT_EQ(read_text(file()), from_hex(kSymbolsCacheGolden));
  EXPECT_EQ(load_symbols_cache(), cache);

  // No minimum notional: nil.
  cache[kBinanceFutures].symbols[0].min_notional.reset();
  ASSERT_TRUE(save_symbols_cache(cache));
  EXPECT_NE(read_text(file()).find("\xac"
                                   "min_notional"
                                   "\xc0"
                                   "\xa7"
                                   "trading"),
            std::string::npos);
  EXPECT_EQ(load_symbols_cache(), cache);
}

TEST_F(SymbolsCacheFile, MissingFileLeavesTheEmptyMapByte) {
  EXPECT_TRUE(load_symbols_cache().empty());
  EXPECT_EQ(read_text(file()), "\x80");
  EXPECT_TRUE(
      logs_.contains(LogLevel::Info, "Symbols cache file not found, creating default storage"));
}

TEST_F(SymbolsCacheFile, UnreadableFileStaysByteForByte) {
  const std::string cases[] = {
      "",                                           // zero bytes
      "not msgpack at all",                         // garbage
      from_hex("90"),                               // an array at the root
      from_hex(kSymbolsCacheGolden).substr(0, 40),  // cut off
  };
  for (const auto& bytes : cases) {
    write_text(file(), bytes);
    EXPECT_TRUE(load_symbols_cache().empty());
    EXPECT_EQ(read_text(file()), bytes);
    EXPECT_EQ(folder_names(path("data")), std::vector<std::string>{"symbols_cache.msgpack"});
  }
  EXPECT_TRUE(
      logs_.contains(LogLevel::Error, "Symbols cache load error, creating default storage"));
}

TEST_F(SymbolsCacheFile, ReaderAcceptsArraysNumbersNilAndOffsets) {
  // Records as arrays, decimals as an integer and a float, min_notional nil, a +02:00 offset.
  // Built by hand: key ["Bybit", "Spot"], entry ["2025-03-01T14:00:00+02:00", [symbol]],
  // symbol ["ETHUSDT", ["ETH", "USDT"], 1, 0.5, "10", nil, false].
  auto str = [](std::string_view s) {
    std::string out(1, static_cast<char>(0xa0 | s.size()));
    return out + std::string(s);
  };
  std::string b = from_hex("81") + from_hex("92") + str("Bybit") + str("Spot");
  b += from_hex("92") + str("2025-03-01T14:00:00+02:00") + from_hex("91");
  b += from_hex("97") + str("ETHUSDT") + from_hex("92") + str("ETH") + str("USDT");
  b +=
      from_hex("01") + from_hex("cb3fe0000000000000") + str("10") + from_hex("c0") + from_hex("c2");
  write_text(file(), b);
  auto loaded = symbols_cache_store().try_load();
  ASSERT_TRUE(loaded) << loaded.error().to_string();
  const Exchange bybit_spot{ExchangeName::Bybit, MarketType::Spot};
  ASSERT_EQ(loaded->count(bybit_spot), 1u);
  const auto& entry = loaded->at(bybit_spot);
  EXPECT_EQ(entry.fetched_at, at("2025-03-01T12:00:00Z"));
  ASSERT_EQ(entry.symbols.size(), 1u);
  EXPECT_EQ(entry.symbols[0].price_precision.to_string(), "1");
  EXPECT_EQ(entry.symbols[0].size_precision.to_string(), "0.5");
  EXPECT_EQ(entry.symbols[0].min_notional, std::nullopt);
  EXPECT_FALSE(entry.symbols[0].trading);
}

TEST_F(SymbolsCacheFile, WholeFileFailsOnBadKeysOrMissingFields) {
  std::string golden = from_hex(kSymbolsCacheGolden);
  auto replaced = [&](std::string_view from, std::string_view to) {
    std::string out = golden;
    out.replace(out.find(from), from.size(), to);
    return out;
  };
  const std::string cases[] = {
      replaced("\xa7"
               "Binance",
               "\xa7"
               "Binancx"),  // unknown exchange
      replaced("\xa7"
               "Futures",
               "\xa7"
               "Margins"),                                    // unknown market type
      replaced("\x87", "\x86").substr(0, golden.size() - 9),  // no "trading"
  };
  for (const auto& bytes : cases) {
    write_text(file(), bytes);
    EXPECT_FALSE(symbols_cache_store().try_load());
  }
  // Without "min_notional" the symbol reads as having none.
  std::string no_min = golden;
  const std::string min_entry = std::string(
      "\xac"
      "min_notional"
      "\xa1"
      "5");
  no_min.erase(no_min.find(min_entry), min_entry.size());
  no_min[no_min.find('\x87')] = '\x86';
  write_text(file(), no_min);
  auto loaded = symbols_cache_store().try_load();
  ASSERT_TRUE(loaded) << loaded.error().to_string();
  EXPECT_EQ(loaded->at(kBinanceFutures).symbols.at(0).min_notional, std::nullopt);
}

TEST_F(SymbolsCacheFile, FetchedAtRoundTripsToTheNanosecond) {
  for (const char* text : {"2025-03-01T12:00:00Z", "2025-03-01T12:00:00.250Z",
                           "2025-03-01T12:00:00.123456Z", "2025-03-01T12:00:00.000000001Z"}) {
    SymbolsCache cache;
    cache[kBinanceFutures] = SymbolsCacheEntry{at(text), {}};
    ASSERT_TRUE(save_symbols_cache(cache));
    EXPECT_NE(read_text(file()).find(text), std::string::npos) << text;
    EXPECT_EQ(load_symbols_cache(), cache) << text;
  }
}

TEST(CacheFreshness, OneDayWindow) {
  const DateTime now = at("2025-03-02T12:00:00Z");
  struct Case {
    const char* fetched_at;
    bool fresh;
  } cases[] = {
      {"2025-03-01T12:00:01Z", true},    // 86,399 s
      {"2025-03-01T12:00:00.5Z", true},  // 86,399.5 s counts as 86,399
      {"2025-03-01T12:00:00Z", false},   // 86,400 s
      {"2025-03-05T00:00:00Z", true},    // in the future
  };
  for (const auto& c : cases) {
    EXPECT_EQ(is_cache_entry_fresh(at(c.fetched_at), now), c.fresh) << c.fetched_at;
  }
}

TEST(SymbolsCacheEntries, StoringKeepsTheWindowWhileFresh) {
  const DateTime now = at("2025-03-02T12:00:00Z");
  const Exchange bybit_spot{ExchangeName::Bybit, MarketType::Spot};
  SymbolsCache cache;
  cache[kBinanceFutures] = SymbolsCacheEntry{at("2025-03-02T09:00:00Z"), {}};      // 3 h old
  cache[bybit_spot] = SymbolsCacheEntry{at("2025-03-01T11:00:00Z"), {btcusdt()}};  // 25 h old

  store_symbols_cache_entry(cache, kBinanceFutures, {btcusdt()}, now);
  EXPECT_EQ(cache.at(kBinanceFutures).fetched_at, at("2025-03-02T09:00:00Z"));
  EXPECT_EQ(cache.at(kBinanceFutures).symbols.size(), 1u);

  store_symbols_cache_entry(cache, bybit_spot, {}, now);  // an empty list is stored too
  EXPECT_EQ(cache.at(bybit_spot).fetched_at, now);
  EXPECT_TRUE(cache.at(bybit_spot).symbols.empty());

  const Exchange aster{ExchangeName::Aster, MarketType::Futures};
  store_symbols_cache_entry(cache, aster, {}, now);
  EXPECT_EQ(cache.at(aster).fetched_at, now);

  // Stale entries are not handed on but stay in the cache.
  cache[kOkxFutures] = SymbolsCacheEntry{at("2025-03-01T12:00:00Z"), {btcusdt()}};
  const Exchange wanted[] = {kBinanceFutures, bybit_spot, kOkxFutures};
  auto fresh = fresh_symbol_lists(cache, wanted, now);
  EXPECT_EQ(fresh.size(), 2u);
  EXPECT_EQ(fresh.count(kOkxFutures), 0u);
  EXPECT_EQ(fresh.at(bybit_spot), std::vector<Symbol>{});
  EXPECT_EQ(cache.count(kOkxFutures), 1u);

  EXPECT_TRUE(caches_symbol_lists(ExchangeName::Coinex));
  EXPECT_FALSE(caches_symbol_lists(ExchangeName::Okx));
}

TEST_F(SymbolsCacheFile, MetadataCacheWritesTheWorkedExample) {
  ExchangeMetadataCache cache;
  const std::string blob(300, 'x');
  cache[kOkxFutures] = MetadataCacheEntry{at("2025-03-01T12:00:00Z"), blob};
  ASSERT_TRUE(save_exchange_metadata_cache(cache));
  EXPECT_EQ(read_text(metadata_file()), from_hex(kMetadataCacheGoldenHead) + blob);
  EXPECT_EQ(load_exchange_metadata_cache(), cache);

  // Blob headers by length; any text, an empty one included, comes back byte for byte.
  for (std::size_t n : {0u, 31u, 32u, 255u, 256u, 70000u}) {
    std::string text(n, '{');
    cache[kOkxFutures].blob = text;
    ASSERT_TRUE(save_exchange_metadata_cache(cache));
    const std::string bytes = read_text(metadata_file());
    const std::size_t header = bytes.size() - n - 1;
    const auto first = static_cast<unsigned char>(bytes[header - (n < 32      ? 0
                                                                  : n < 256   ? 1
                                                                  : n < 65536 ? 2
                                                                              : 4)]);
    EXPECT_EQ(first, n < 32 ? (0xa0 | n) : n < 256 ? 0xd9u : n < 65536 ? 0xdau : 0xdbu) << n;
    EXPECT_EQ(load_exchange_metadata_cache(), cache) << n;
  }
}

TEST_F(SymbolsCacheFile, MetadataCacheBadFilesStayAndBlobMustBeText) {
  EXPECT_TRUE(load_exchange_metadata_cache().empty());
  EXPECT_EQ(read_text(metadata_file()), "\x80");

  const std::string cut = from_hex(kMetadataCacheGoldenHead) + std::string(100, 'x');
  write_text(metadata_file(), cut);
  EXPECT_TRUE(load_exchange_metadata_cache().empty());
  EXPECT_EQ(read_text(metadata_file()), cut);
  EXPECT_TRUE(logs_.contains(LogLevel::Error,
                             "Exchange metadata cache load error, creating default storage"));

  std::string map_blob = from_hex(kMetadataCacheGoldenHead);
  map_blob.resize(map_blob.size() - 3);
  map_blob += from_hex("80");  // blob: {}
  write_text(metadata_file(), map_blob);
  EXPECT_FALSE(exchange_metadata_cache_store().try_load());
}

TEST(MetadataCacheEntries, FreshBlobsOnlyForExportingExchanges) {
  const DateTime now = at("2025-03-02T12:00:00Z");
  ExchangeMetadataCache cache;
  store_metadata_cache_entry(cache, kOkxFutures, "{\"a\":1}", now);
  EXPECT_EQ(cache.at(kOkxFutures).fetched_at, now);
  store_metadata_cache_entry(cache, kOkxFutures, "{\"a\":2}", at("2025-03-02T15:00:00Z"));
  EXPECT_EQ(cache.at(kOkxFutures).fetched_at, now);
  EXPECT_EQ(cache.at(kOkxFutures).blob, "{\"a\":2}");

  EXPECT_EQ(fresh_metadata_blob(cache, kOkxFutures, at("2025-03-03T11:59:59Z")), "{\"a\":2}");
  EXPECT_EQ(fresh_metadata_blob(cache, kOkxFutures, at("2025-03-03T12:00:00Z")), std::nullopt);
  cache[kBinanceFutures] = MetadataCacheEntry{now, "{}"};
  EXPECT_EQ(fresh_metadata_blob(cache, kBinanceFutures, now), std::nullopt);
}

}  // namespace

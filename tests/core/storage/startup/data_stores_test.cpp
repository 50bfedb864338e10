#include "core/storage/startup/data_stores.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "base/serde/serde.h"
#include "core/storage/startup/migrations.h"
#include "platform/credentials/credentials.h"
#include "tests/core/storage/fixture.h"

namespace vantrell::core::storage::startup {
namespace {

using namespace storage_test;
// The enabled-exchange list is read at start-up with the other account data stores.
using namespace connections;
namespace cred = platform::credentials;

class DataStoresTest : public DataFolder {
 protected:
  std::vector<std::string> lines() const { return logs_.lines(); }
  std::size_t count(std::string_view text) const {
    const auto l = lines();
    return static_cast<std::size_t>(std::count_if(l.begin(), l.end(), [&](const std::string& s) {
      return s.find(text) != std::string::npos;
    }));
  }
  std::vector<std::string> backups() const {
    std::vector<std::string> out;
    for (const auto& name : folder_names(path("data"))) {
      if (name.find(".corrupt-") != std::string::npos) out.push_back(name);
    }
    return out;
  }

  std::shared_ptr<cred::InMemoryCredentialStore> creds_ =
      std::make_shared<cred::InMemoryCredentialStore>();
  cred::ScopedCredentialStore scoped_creds_{creds_};
};

TEST(ExchangeNames, ExactVariantNamesOnly) {
  for (ExchangeName name : market::all_exchange_names()) {
    EXPECT_EQ(parse_exchange_name(market::to_string(name)).value(), name);
  }
  for (std::string_view bad :
       {"okx", "OKX", " Binance", "Binance ", "", "Hyperliqui", "KuCoin", "MEXC", "XPBee"}) {
    auto r = parse_exchange_name(bad);
    ASSERT_FALSE(r) << bad;
    EXPECT_EQ(r.error().to_string(), "Unknown exchange: " + std::string(bad));
  }
  EXPECT_EQ(SUPPORTED_EXCHANGES.size(), 22u);
  EXPECT_TRUE(std::is_sorted(SUPPORTED_EXCHANGES.begin(), SUPPORTED_EXCHANGES.end()));
  for (ExchangeName left_out :
       {ExchangeName::Bitmart, ExchangeName::Polymarket, ExchangeName::Reya}) {
    EXPECT_EQ(std::count(SUPPORTED_EXCHANGES.begin(), SUPPORTED_EXCHANGES.end(), left_out), 0);
  }
}

TEST_F(DataStoresTest, ExchangesFileRoundTripAndMigration) {
  write_text(path("data/exchanges.yaml"),
             "Bitmart:\n  enabled: true\n"
             "Okx:\n  enabled: false\n  proxy:\n    kind: custom\n    name: office\n  extra: 1\n"
             "Polymarket:\n  enabled: true\n");
  Exchanges e = load_exchanges_data();
  EXPECT_EQ(e.at(ExchangeName::Okx), (ExchangeEntry{false, ProxySelection::custom("office")}));
  EXPECT_EQ(e.at(ExchangeName::Polymarket).proxy, ProxySelection::automatic());
  migrate_exchanges_data(e);
  EXPECT_FALSE(e.contains(ExchangeName::Bitmart));
  EXPECT_TRUE(e.contains(ExchangeName::Polymarket));
  EXPECT_EQ(e.size(), 23u);
  EXPECT_EQ(e.at(ExchangeName::Okx).enabled, false);
  EXPECT_EQ(e.at(ExchangeName::Binance), ExchangeEntry{});
  EXPECT_EQ(load_exchanges_data(), e);  // saved
  const std::string text = read_text(path("data/exchanges.yaml"));
  EXPECT_EQ(text.find("extra"), std::string::npos) << text;
  EXPECT_NE(text.find("Okx:\n  enabled: false\n  proxy:\n    kind: custom\n    name: office\n"),
            std::string::npos)
      << text;
}

TEST_F(DataStoresTest, CompleteExchangesFileIsNotRewritten) {
  Exchanges e = default_exchanges();
  e.at(ExchangeName::Gate).enabled = false;
  e.emplace(ExchangeName::Reya, ExchangeEntry{});
  ASSERT_TRUE(save_exchanges_data(e));
  const std::string before = read_text(path("data/exchanges.yaml"));
  logs_.clear();
  Exchanges loaded = load_exchanges_data();
  migrate_exchanges_data(loaded);
  EXPECT_EQ(loaded, e);
  EXPECT_TRUE(lines().empty());
  EXPECT_EQ(read_text(path("data/exchanges.yaml")), before);
}

TEST_F(DataStoresTest, UnreadableExchangesFileIsSetAsideForTheDefault) {
  for (std::string_view text : {"", "okx:\n  enabled: true\n", "Okx:\n  proxy:\n    kind: auto\n",
                                "- Okx\n", "Okx:\n  enabled: true\n  proxy: null\n"}) {
    fs::remove_all(path("data"));
    write_text(path("data/exchanges.yaml"), text);
    logs_.clear();
    EXPECT_EQ(load_exchanges_data(), default_exchanges()) << text;
    EXPECT_EQ(count("Exchanges data load error, creating default storage"), 1u) << text;
    EXPECT_EQ(backups().size(), 1u) << text;
  }
  EXPECT_EQ(count("Unknown exchange: "), 0u);  // the last case's error is another
  fs::remove_all(path("data"));
  write_text(path("data/exchanges.yaml"), "okx:\n  enabled: true\n");
  logs_.clear();
  (void)load_exchanges_data();
  EXPECT_EQ(count("Unknown exchange: okx"), 1u);
}

Connection connection(ExchangeName exchange, std::string name) {
  Connection c = connections::new_connection(exchange);
  c.name = std::move(name);
  return c;
}

TEST_F(DataStoresTest, ConnectionsMigrationDropsBitmartAndStaleEdgeXKeys) {
  Connection a = connection(ExchangeName::Okx, "a");
  Connection edgex = connection(ExchangeName::EdgeX, "e");
  edgex.pass = " \t\n";
  edgex.pub_key = "signer";
  Connection kept = connection(ExchangeName::EdgeX, "k");
  kept.pass = "p";
  kept.pub_key = "signer2";
  Connections list = {connection(ExchangeName::Bitmart, "x"), a, edgex,
                      connection(ExchangeName::Bitmart, "y"), kept};
  migrate_stored_connections(list);
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0], a);
  EXPECT_EQ(list[1].name, "e");
  EXPECT_FALSE(list[1].pub_key);
  EXPECT_EQ(list[2], kept);
  auto event = logs_.find("Migrated stored connections");
  ASSERT_TRUE(event);
  EXPECT_EQ(lines().front(),
            "INFO vantrell_core::storage::data::connections: Migrated stored connections "
            "removed=2 migrated=1");
  EXPECT_EQ(connections::load_connections().value(), list);

  // Nothing to migrate: nothing logged, nothing written.
  logs_.clear();
  fs::remove(path("data/connections.yaml"));
  migrate_stored_connections(list);
  EXPECT_TRUE(lines().empty());
  EXPECT_FALSE(fs::exists(path("data/connections.yaml")));
}

TEST_F(DataStoresTest, FirstStartWritesEveryDefault) {
  const DataStores stores = load_data_stores();
  EXPECT_EQ(stores.exchanges, default_exchanges());
  EXPECT_TRUE(stores.connections.empty());
  EXPECT_TRUE(stores.proxies.empty());
  for (std::string_view label : {"Exchanges data", "Connections data", "Proxies data", "Cloud"}) {
    EXPECT_EQ(count(std::string(label) + " file not found, creating default storage"), 1u) << label;
  }
  for (std::string_view file :
       {"exchanges.yaml", "connections.yaml", "proxies.yaml", "cloud.yaml"}) {
    EXPECT_TRUE(fs::exists(path("data") / file)) << file;
  }
  EXPECT_EQ(read_text(path("data/connections.yaml")), "[]\n");
  EXPECT_EQ(count("migration"), 0u);
}

TEST_F(DataStoresTest, CorruptStoresAreBackedUpAndReplaced) {
  write_text(path("data/proxies.yaml"), "office: [unclosed\n");
  write_text(path("data/connections.yaml"), "- id: 1\n");
  const DataStores stores = load_data_stores();
  EXPECT_TRUE(stores.proxies.empty());
  EXPECT_TRUE(stores.connections.empty());
  EXPECT_EQ(
      count("ERROR vantrell_core::storage::io: Proxies data load error, creating default storage"),
      1u);
  EXPECT_EQ(count("Connections data load error, creating default storage"), 1u);
  EXPECT_EQ(backups(), (std::vector<std::string>{"connections.yaml.corrupt-1704067200.bak",
                                                 "proxies.yaml.corrupt-1704067200.bak"}));
  EXPECT_EQ(read_text(path("data/connections.yaml")), "[]\n");
  EXPECT_EQ(read_text(path("data/proxies.yaml")), "{}\n");
}

std::string legacy_trade_log(std::size_t entries) {
  logs::TradeLogFile file;
  for (std::size_t i = 0; i < entries; ++i) {
    logs::TradeLogEntry e;
    e.exchange = {ExchangeName::Okx, market::MarketType::Futures};
    e.api_key = "k";
    e.order_id = std::to_string(i);
    e.symbol = "BTCUSDT";
    e.qty = Decimal(1);
    // 2023-12-31, a day before the test clock.
    e.time =
        DateTime::from_timestamp_nanos((1704067200LL - 86400 + std::int64_t(i)) * 1'000'000'000LL);
    file.entries.push_back(e);
  }
  return to_bytes(Format::Ron, file).value();
}

TEST_F(DataStoresTest, LegacyTradeLogIsConvertedOnce) {
  write_text(path("data/trade_log.ron"), legacy_trade_log(120));
  const DataStores stores = load_data_stores();
  EXPECT_EQ(stores.trade_log.entries->size(), 120u);
  EXPECT_FALSE(fs::exists(path("data/trade_log.ron")));
  EXPECT_TRUE(fs::exists(path("data/trade_log.msgpack")));
  EXPECT_EQ(count("INFO vantrell_core::storage::data::trade_log: Trade log migrated to MsgPack "
                  "entries=120"),
            1u);
  EXPECT_EQ(count("Trade log file not found"), 0u);

  // Both files: no conversion, the RON file is left alone.
  write_text(path("data/trade_log.ron"), "garbage");
  logs_.clear();
  EXPECT_EQ(load_data_stores().trade_log.entries->size(), 120u);
  EXPECT_TRUE(fs::exists(path("data/trade_log.ron")));
  EXPECT_EQ(count("trade_log:"), 0u);
}

TEST_F(DataStoresTest, UnreadableLegacyTradeLogIsLeftAlone) {
  write_text(path("data/trade_log.ron"), "(entries: [");
  const DataStores stores = load_data_stores();
  EXPECT_TRUE(stores.trade_log.entries->empty());
  EXPECT_EQ(read_text(path("data/trade_log.ron")), "(entries: [");
  EXPECT_EQ(count("WARN vantrell_core::storage::data::trade_log: Legacy trade log unreadable, "
                  "starting with empty log"),
            1u);
  EXPECT_EQ(count("Trade log file not found, creating default storage"), 1u);
  EXPECT_TRUE(fs::exists(path("data/trade_log.msgpack")));
  EXPECT_TRUE(backups().empty());
}

}  // namespace
}  // namespace vantrell::core::storage::startup

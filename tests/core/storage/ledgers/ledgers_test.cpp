// The three account ledgers: their RON files, the readers' refusals and the two changers.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "base/serde/serde.h"
#include "core/storage/ledgers/ledgers.h"
#include "tests/core/storage/fixture.h"

namespace vantrell::core::storage::ledgers {
namespace {

using market::ExchangeName;
using market::MarketType;
using storage_test::read_text;
using storage_test::write_text;

Decimal dec(std::string_view s) {
  return Decimal::from_str(s).value();
}

const Exchange kBinanceSpot{ExchangeName::Binance, MarketType::Spot};
const Exchange kBinanceFutures{ExchangeName::Binance, MarketType::Futures};

class Ledgers : public storage_test::DataFolder {};

TEST_F(Ledgers, EmptyDefaultIsThreeLines) {
  ASSERT_TRUE(save_spot_cost_basis({}));
  EXPECT_EQ(read_text(path("data/spot_cost_basis.ron")), "(\n    records: [],\n)");
  ASSERT_TRUE(save_finres_reset({}));
  EXPECT_EQ(read_text(path("data/finres_reset.ron")), "(\n    records: [],\n)");
  ASSERT_TRUE(save_dismissed_orders({}));
  EXPECT_EQ(read_text(path("data/dismissed_orders.ron")), "(\n    records: [],\n)");
}

TEST_F(Ledgers, MissingFileIsNotFound) {
  auto s = load_spot_cost_basis();
  ASSERT_FALSE(s);
  EXPECT_TRUE(s.error().is_not_found());
  auto f = load_finres_reset();
  ASSERT_FALSE(f);
  EXPECT_TRUE(f.error().is_not_found());
  auto d = load_dismissed_orders();
  ASSERT_FALSE(d);
  EXPECT_TRUE(d.error().is_not_found());
}

TEST_F(Ledgers, SpotCostBasisWrittenLayout) {
  ASSERT_TRUE(save_spot_cost_basis({{kBinanceSpot, "key", "BTC", dec("27431.500")}}));
  EXPECT_EQ(read_text(path("data/spot_cost_basis.ron")),
            "(\n"
            "    records: [\n"
            "        (\n"
            "            exchange: (\n"
            "                name: Binance,\n"
            "                market_type: Spot,\n"
            "            ),\n"
            "            api_key: \"key\",\n"
            "            asset: \"BTC\",\n"
            "            entry: \"27431.500\",\n"
            "        ),\n"
            "    ],\n"
            ")");
}

TEST_F(Ledgers, SpotCostBasisReadsEntryForms) {
  write_text(
      path("data/spot_cost_basis.ron"),
      "SpotCostBasis(records: [\n"
      "  Record(exchange: (name: Binance, market_type: Spot), api_key: \"k\", asset: \"A\",\n"
      "         entry: 100, note: \"dropped\"),\n"
      "  (asset: \"B\", entry: 0.1, api_key: \"k\", exchange: Exchange(name: Okx, "
      "market_type: Futures)),\n"
      "  (exchange: (name: Binance, market_type: Spot), api_key: \"k\", asset: \"C\", "
      "entry: \"1.50\"),\n"
      "  (exchange: (name: Binance, market_type: Spot), api_key: \"k\", asset: \"C\", "
      "entry: \"1e3\"),\n"
      "])");
  auto loaded = load_spot_cost_basis();
  ASSERT_TRUE(loaded) << loaded.error().to_string();
  ASSERT_EQ(loaded->records.size(), 4u);
  EXPECT_EQ(loaded->records[0].entry.to_string(), "100");
  EXPECT_EQ(loaded->records[1].entry.to_string(), "0.1");
  EXPECT_EQ(loaded->records[1].exchange, (Exchange{ExchangeName::Okx, MarketType::Futures}));
  EXPECT_EQ(loaded->records[2].entry.to_string(), "1.50");
  EXPECT_EQ(loaded->records[3].entry, dec("1000"));
  // Two records for one holding stay two; numbers are written back as text.
  ASSERT_TRUE(save_spot_cost_basis(loaded->records));
  const std::string text = read_text(path("data/spot_cost_basis.ron"));
  EXPECT_NE(text.find("entry: \"100\","), std::string::npos);
  EXPECT_EQ(text.find("note"), std::string::npos);
  EXPECT_EQ(load_spot_cost_basis().value(), *loaded);
}

TEST_F(Ledgers, BadFilesFailWhole) {
  struct Case {
    std::string body;
    std::string_view expected;  // a part of the error text
  };
  const std::string ex = "exchange: (name: Binance, market_type: Spot)";
  const Case cases[] = {
      {"(records: [(" + ex + ", api_key: \"k\", asset: \"A\")])", "entry"},
      {"(records: [(" + ex + ", entry: \"1\")])", "api_key"},
      {"(records: [(" + ex + ", api_key: \"k\", asset: \"A\", asset: \"B\", entry: \"1\")])",
       "asset"},
      {"(records: [(" + ex + ", api_key: \"k\", asset: \"A\", entry: true)])", ""},
      {"(records: [(" + ex + ", api_key: \"k\", asset: \"A\", entry: \"abc\")])", ""},
      {"Other(records: [])", ""},
      {"(records: [Item(" + ex + ", api_key: \"k\", asset: \"A\", entry: \"1\")])", ""},
      {"(records: [((exchange: (name: binance, market_type: Spot), api_key: \"k\", asset: "
       "\"A\", entry: \"1\")])",
       ""},
      {"()", "records"},
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    write_text(path("data/spot_cost_basis.ron"), c.body);
    auto r = load_spot_cost_basis();
    ASSERT_FALSE(r);
    EXPECT_FALSE(r.error().is_not_found());
    EXPECT_NE(r.error().to_string().find(c.expected), std::string::npos) << r.error().to_string();
  }
}

TEST_F(Ledgers, FinResBaselineReplacesOrAppends) {
  FinResReset value;
  set_finres_baseline(value, kBinanceFutures, "a", dec("12.50"));
  set_finres_baseline(value, kBinanceSpot, "a", dec("1"));
  set_finres_baseline(value, kBinanceFutures, "A", dec("2"));
  set_finres_baseline(value, kBinanceFutures, "a", dec("-3"));
  ASSERT_EQ(value.records.size(), 3u);
  EXPECT_EQ(value.records[0].baseline, dec("-3"));
  EXPECT_EQ(value.records[2].api_key, "A");

  ASSERT_TRUE(save_finres_reset(value));
  const std::string text = read_text(path("data/finres_reset.ron"));
  EXPECT_NE(text.find("baseline: \"-3\","), std::string::npos) << text;
  EXPECT_EQ(load_finres_reset().value(), value);

  write_text(path("data/finres_reset.ron"),
             "FinResReset(records: [Record(api_key: \"k\", exchange: (name: Xt, market_type: "
             "Moex))])");
  auto r = load_finres_reset();
  ASSERT_FALSE(r);
  EXPECT_NE(r.error().to_string().find("baseline"), std::string::npos);
}

TEST_F(Ledgers, DismissedOrdersInsertOnce) {
  std::vector<dismissed_orders::Record> records;
  EXPECT_TRUE(insert_dismissed_order(records, kBinanceFutures, "key", "1"));
  EXPECT_FALSE(insert_dismissed_order(records, kBinanceFutures, "key", "1"));
  EXPECT_TRUE(insert_dismissed_order(records, kBinanceSpot, "key", "1"));
  EXPECT_TRUE(insert_dismissed_order(records, kBinanceFutures, "KEY", "1"));
  EXPECT_TRUE(insert_dismissed_order(records, kBinanceFutures, "key", "1a"));
  EXPECT_TRUE(insert_dismissed_order(records, kBinanceFutures, "key", "1A"));
  EXPECT_EQ(records.size(), 5u);

  ASSERT_TRUE(save_dismissed_orders(records));
  EXPECT_EQ(load_dismissed_orders()->records, records);

  write_text(path("data/dismissed_orders.ron"),
             "DismissedOrders(records: [Record(exchange: (name: Xt, market_type: Spot), api_key: "
             "\"k\", api_key: \"k\", order_id: \"1\")])");
  auto r = load_dismissed_orders();
  ASSERT_FALSE(r);
  EXPECT_NE(r.error().to_string().find("api_key"), std::string::npos);
}

TEST(LedgerForms, YamlAndMessagePack) {
  const SpotCostBasis value{{{kBinanceSpot, "k", "BTC", dec("1.50")}}};
  EXPECT_EQ(to_bytes(Format::Yaml, value).value(),
            "records:\n- exchange:\n    name: Binance\n    market_type: Spot\n  api_key: k\n  "
            "asset: BTC\n  entry: '1.50'\n");
  // A record as an array must hold all four fields.
  const std::string short_array(
      "\x81\xa7records\x91\x93\x92\x02\x00\xa1k\xa1"
      "A",
      21);
  auto r = from_bytes<SpotCostBasis>(Format::MessagePack, short_array);
  ASSERT_FALSE(r);
  EXPECT_NE(r.error().to_string().find("invalid length 3, expected struct Record with 4 elements"),
            std::string::npos)
      << r.error().to_string();
}

}  // namespace
}  // namespace vantrell::core::storage::ledgers

namespace vantrell::core::storage::ledgers {
namespace {

// The exchange identifiers as the ledger files hold them: names only, case-sensitive.
TEST(LedgerExchangeForms, NamesOnly) {
  const DismissedOrders value{{{{ExchangeName::Okx, MarketType::Moex}, "k", "1"},
                               {{ExchangeName::Xt, MarketType::Forex}, "k", "2"}}};
  const std::string yaml = to_bytes(Format::Yaml, value).value();
  EXPECT_NE(yaml.find("name: Okx\n"), std::string::npos) << yaml;
  EXPECT_NE(yaml.find("name: Xt\n"), std::string::npos) << yaml;
  EXPECT_EQ(from_bytes<DismissedOrders>(Format::Yaml, yaml).value(), value);

  const std::string record =
      "records:\n- exchange: {name: %s, market_type: %s}\n  api_key: k\n"
      "  order_id: '1'\n";
  auto yaml_with = [&](std::string_view name, std::string_view market) {
    std::string out = record;
    out.replace(out.find("%s"), 2, name);
    out.replace(out.find("%s"), 2, market);
    return from_bytes<DismissedOrders>(Format::Yaml, out);
  };
  auto lower = yaml_with("binance", "Spot");
  ASSERT_FALSE(lower);
  EXPECT_NE(lower.error().to_string().find(
                "unknown variant `binance`, expected one of `Alor`, `Aster`, `Binance`, "
                "`BingX`, `Bitget`, `Bitmart`, `Bitrue`, `Bitunix`, `Blofin`, `Bybit`, "
                "`Coinex`, `EdgeX`, `Gate`, `Hotcoin`, `Hyperliquid`, `Kucoin`, `Lighter`, "
                "`Mexc`, `Okx`, `Phemex`, `Polymarket`, `Reya`, `Toobit`, `Xpbee`, `Xt`"),
            std::string::npos)
      << lower.error().to_string();
  auto swap = yaml_with("Binance", "Swap");
  ASSERT_FALSE(swap);
  EXPECT_NE(swap.error().to_string().find(
                "unknown variant `Swap`, expected one of `Spot`, `Futures`, `Forex`, `Moex`"),
            std::string::npos)
      << swap.error().to_string();
  EXPECT_FALSE(from_bytes<DismissedOrders>(Format::Ron,
                                           "(records: [(exchange: (name: Binance, "
                                           "market_type: Swap), api_key: \"k\", order_id: "
                                           "\"1\")])"));
}

}  // namespace
}  // namespace vantrell::core::storage::ledgers

// Pane-state records of the window layout that reuse the settings records: the chart pane
// with its drawings, the recurring-orders pane, and the variant names of the dialog and
// financial-results tabs.
#include <gtest/gtest.h>

#include <boost/describe.hpp>

#include <string>
#include <variant>

#include "base/serde/serde.h"
#include "core/storage/layout/panes/chart.h"
#include "core/storage/settings/panes/recurring_orders_pane.h"
#include "core/storage/settings/panes/variant_names.h"
#include "core/storage/ui_state/modals.h"
#include "tests/core/records/msgpack_builder.h"
#include "tests/core/storage/settings/panes/read_cases.h"

namespace pane_state_test {

// A stand-in drawing record: the chart pane and its drawings take the drawing type as given.
struct HorizontalLine {
  double price = 0;
  friend bool operator==(const HorizontalLine&, const HorizontalLine&) = default;
};
BOOST_DESCRIBE_STRUCT(HorizontalLine, (), (price))
inline void serde_record(vantrell::serde::RecordBuilder<HorizontalLine>& r) {
  r.name("HorizontalLine");
}
struct Ruler {
  double from = 0;
  double to = 0;
  friend bool operator==(const Ruler&, const Ruler&) = default;
};
BOOST_DESCRIBE_STRUCT(Ruler, (), (from, to))
inline void serde_record(vantrell::serde::RecordBuilder<Ruler>& r) {
  r.name("Ruler");
}
struct Drawing : std::variant<HorizontalLine, Ruler> {
  using variant::variant;
};
inline void serde_record(vantrell::serde::VariantBuilder<Drawing>& v) {
  v.name("Drawing");
}

}  // namespace pane_state_test

namespace {

using namespace panes_test;
using namespace vantrell::core::storage::settings::panes;
using pane_state_test::Drawing;
using pane_state_test::HorizontalLine;
using records_test::Mp;
using vantrell::Decimal;
using vantrell::core::market::Exchange;
using vantrell::core::market::MarketType;
using vantrell::core::market::SymbolPair;
using vantrell::core::market::TimeFrame;
using vantrell::core::market::TimeUnit;
using vantrell::core::storage::settings::shared::CurrencyType;
using vantrell::core::storage::ui_state::SettingsModalType;
using vantrell::core::storage::ui_state::symbols_state::Range;
using vantrell::core::storage::ui_state::symbols_state::Single;

using Drawings = vantrell::core::storage::ui_state::DrawingsStateOf<Drawing>;
using Pane = vantrell::core::storage::layout::panes::ChartPaneOf<Drawing>;

const std::string kPaneHead =
    "exchange: {name: Binance, market_type: Futures}\n"
    "symbol_pair: {base: BTC, quote: USDT}\n"
    "time_frame: {unit: Hour, interval: 4}\n";

TEST(ChartPaneState, WrittenWithoutAbsentSecondaryChart) {
  Pane p;
  p.exchange = {ExchangeName::Binance, MarketType::Futures};
  p.symbol_pair = {"BTC", "USDT"};
  p.time_frame = {TimeUnit::Hour, 4};
  p.volume = true;
  auto ron = vantrell::to_bytes(Format::Ron, p);
  ASSERT_TRUE(ron) << ron.error().to_string();
  EXPECT_EQ(*ron,
            "(\n"
            "    exchange: (\n"
            "        name: Binance,\n"
            "        market_type: Futures,\n"
            "    ),\n"
            "    symbol_pair: (\n"
            "        base: \"BTC\",\n"
            "        quote: \"USDT\",\n"
            "    ),\n"
            "    time_frame: (\n"
            "        unit: Hour,\n"
            "        interval: 4,\n"
            "    ),\n"
            "    volume: true,\n"
            "    drawings_panel: false,\n"
            "    drawings_panel_pinned: false,\n"
            "    drawings: (\n"
            "        items: [],\n"
            "        next_id: 0,\n"
            "        locked: [],\n"
            "    ),\n"
            ")");
  for (Format f : {Format::Yaml, Format::Ron, Format::MessagePack}) {
    EXPECT_EQ(round_trip(f, p), p) << format_name(f);
  }
  p.secondary_exchange = Exchange{ExchangeName::Okx, MarketType::Spot};
  p.secondary_symbol = "ETH-USDT";
  p.drawings.items.push_back({3, HorizontalLine{1.5}});
  p.drawings.next_id = 4;
  p.drawings.locked = {3};
  std::string yaml = yaml_of(p);
  EXPECT_NE(yaml.find("secondary_exchange:"), std::string::npos) << yaml;
  EXPECT_EQ(yaml.find("secondary_symbol_pair"), std::string::npos) << yaml;
  EXPECT_NE(yaml.find("secondary_symbol: ETH-USDT\n"), std::string::npos) << yaml;
  for (Format f : {Format::Yaml, Format::Ron, Format::MessagePack}) {
    EXPECT_EQ(round_trip(f, p), p) << format_name(f);
  }
}

TEST(ChartPaneState, Reads) {
  run_cases<Pane>({
      {"without drawings and panel flags", Format::Yaml, kPaneHead + "volume: false\n",
       [](const Pane& p) {
         return p.time_frame == TimeFrame{TimeUnit::Hour, 4} && !p.drawings_panel &&
                !p.drawings_panel_pinned && p.drawings == Drawings{} && !p.secondary_exchange &&
                !p.secondary_symbol_pair && !p.secondary_symbol;
       },
       ""},
      {"without volume", Format::Yaml, kPaneHead, nullptr, "missing field `volume`"},
      {"without exchange", Format::Yaml, kPaneHead.substr(kPaneHead.find('\n') + 1), nullptr,
       "missing field `exchange`"},
      {"without time frame", Format::Ron,
       "(exchange: (name: Okx, market_type: Spot), symbol_pair: (base: \"A\", quote: \"B\"), "
       "volume: true)",
       nullptr, "1:94: Unexpected missing field named `time_frame` in `ChartPane`"},
      {"time frame named or not", Format::Ron,
       "ChartPane(exchange: Exchange(name: Okx, market_type: Spot), symbol_pair: (base: \"A\", "
       "quote: \"B\"), time_frame: TimeFrame(unit: Day, interval: 1), volume: true, "
       "secondary_exchange: Some((name: Xt, market_type: Futures)), secondary_symbol: "
       "Some(\"XT\"))",
       [](const Pane& p) {
         return p.time_frame == TimeFrame{TimeUnit::Day, 1} &&
                p.secondary_exchange == Exchange{ExchangeName::Xt, MarketType::Futures} &&
                !p.secondary_symbol_pair && p.secondary_symbol == "XT";
       },
       ""},
      {"secondary given as none", Format::Ron,
       "(exchange: (name: Okx, market_type: Spot), symbol_pair: (base: \"A\", quote: \"B\"), "
       "time_frame: (unit: Day, interval: 1), volume: true, secondary_symbol: None)",
       [](const Pane& p) { return !p.secondary_symbol; }, ""},
      {"repeated key", Format::Yaml, kPaneHead + "volume: true\nvolume: false\n", nullptr,
       "duplicate field `volume`"},
      {"unknown key skipped", Format::Yaml, kPaneHead + "volume: true\nzoom: [1, 2]\n",
       [](const Pane& p) { return p.volume; }, ""},
  });
}

TEST(ChartDrawingsState, Reads) {
  run_cases<Drawings>({
      {"no locked key", Format::Yaml, "items: []\nnext_id: 3\n",
       [](const Drawings& d) { return d.next_id == 3 && d.locked.empty(); }, ""},
      {"locked ids gathered into a set", Format::Yaml,
       "items:\n- [2, !HorizontalLine {price: 5.0}]\n- [5, !Ruler {from: 1.0, to: 2.0}]\n"
       "next_id: 6\nlocked: [5, 2, 5]\n",
       [](const Drawings& d) {
         return d.items.size() == 2 && d.items[0].first == 2 && d.items[1].first == 5 &&
                d.locked == std::set<Drawings::Id>{2, 5};
       },
       ""},
      {"empty items and locked values", Format::Yaml, "items:\nnext_id: 1\nlocked:\n",
       [](const Drawings& d) { return d.items.empty() && d.locked.empty(); }, ""},
      {"without next_id", Format::Yaml, "items: []\n", nullptr, "missing field `next_id`"},
      {"without items and next_id", Format::Yaml, "locked: [1]\n", nullptr,
       "missing field `items`"},
      {"empty value", Format::Yaml, "", nullptr, "missing field `items`"},
      {"entry of three elements", Format::Yaml,
       "items:\n- [2, !HorizontalLine {price: 5.0}, 7]\nnext_id: 3\n", nullptr,
       "items[0][2]: invalid length 3, expected fewer elements in array at line 2 column 37"},
      {"unknown key skipped", Format::Yaml, "items: []\nnext_id: 0\nzoom: {a: 1}\n",
       [](const Drawings& d) { return d == Drawings{}; }, ""},
      {"a sequence is no record", Format::Yaml, "[1]", nullptr,
       "invalid type: sequence, expected struct DrawingsState"},
      {"ids are unsigned", Format::Ron, "(items: [], next_id: -1)", nullptr,
       "1:22-1:24: Integer is out of bounds"},
      {"msgpack array without locked", Format::MessagePack, Mp().arr(2).arr(0).uint(9).bytes(),
       [](const Drawings& d) { return d.next_id == 9; }, ""},
  });
}

// The six keys that a recurring-orders pane must hold.
const std::string kRequiredYaml =
    "pair: {base: ETH, quote: USDT}\n"
    "exchange: {name: Bybit, market_type: Futures}\n"
    "api_key: key-1\n"
    "interval: !Single '30'\n"
    "volume: !Range ['10', '20.5']\n"
    "currency_type: Quote\n";

RecurringOrdersPane minimal_pane() {
  RecurringOrdersPane p;
  p.pair = {"ETH", "USDT"};
  p.exchange = {ExchangeName::Bybit, MarketType::Futures};
  p.api_key = "key-1";
  p.interval = Single{"30"};
  p.volume = Range{"10", "20.5"};
  p.currency_type = CurrencyType::Quote;
  return p;
}

TEST(RecurringOrdersPaneState, RequiredKeysAloneGiveTheKeyDefaults) {
  auto p = vantrell::from_bytes<RecurringOrdersPane>(Format::Yaml, kRequiredYaml);
  ASSERT_TRUE(p) << p.error().to_string();
  EXPECT_EQ(*p, minimal_pane());
  EXPECT_FALSE(p->smart || p->smart_t || p->interval_sync || p->smart_ping || p->price_level ||
               p->balance_view || p->smart_finish || p->max_volume || p->min_volume);
  EXPECT_EQ(p->smart_conn_mode, SmartConnMode::Split);
  EXPECT_EQ(p->smart_finish_limit, "1000");
  EXPECT_TRUE(p->smart_max_spread.empty() && p->smart_queue_limit.empty() &&
              p->smart_ping_offset.empty() && p->price_level_price.empty() &&
              p->max_volume_limit.empty() && p->min_volume_limit.empty());
  EXPECT_FALSE(p->smart_main || p->cloud_id);
  EXPECT_TRUE(p->smart_secondaries.empty() && p->smart_ratios.empty());
}

TEST(RecurringOrdersPaneState, WritesAllKeys) {
  EXPECT_EQ(yaml_of(minimal_pane()),
            "pair:\n"
            "  base: ETH\n"
            "  quote: USDT\n"
            "exchange:\n"
            "  name: Bybit\n"
            "  market_type: Futures\n"
            "api_key: key-1\n"
            "interval: !Single '30'\n"
            "volume: !Range\n"
            "- '10'\n"
            "- '20.5'\n"
            "currency_type: Quote\n"
            "smart: false\n"
            "smart_main: null\n"
            "smart_secondaries: []\n"
            "smart_ratios: {}\n"
            "smart_max_spread: ''\n"
            "smart_t: false\n"
            "smart_conn_mode: Split\n"
            "smart_queue_limit: ''\n"
            "interval_sync: false\n"
            "smart_ping: false\n"
            "smart_ping_offset: ''\n"
            "price_level: false\n"
            "price_level_price: ''\n"
            "balance_view: false\n"
            "smart_finish: false\n"
            "smart_finish_limit: '1000'\n"
            "max_volume: false\n"
            "max_volume_limit: ''\n"
            "min_volume: false\n"
            "min_volume_limit: ''\n"
            "cloud_id: null\n");
  auto ron = vantrell::to_bytes(Format::Ron, minimal_pane());
  ASSERT_TRUE(ron);
  for (const char* part :
       {"    interval: Single(\"30\"),\n", "    smart_main: None,\n",
        "    smart_secondaries: [],\n", "    smart_ratios: {},\n", "    cloud_id: None,\n"}) {
    EXPECT_NE(ron->find(part), std::string::npos) << part << "\n" << *ron;
  }
}

TEST(RecurringOrdersPaneState, SmartFieldsRoundTrip) {
  RecurringOrdersPane p = minimal_pane();
  p.smart = true;
  p.smart_main = ExchangeName::Binance;
  p.smart_secondaries = {ExchangeName::Bybit, ExchangeName::Okx};
  p.smart_ratios = {{ExchangeName::Bybit, "1.5"}, {ExchangeName::Okx, ""}};
  p.smart_conn_mode = SmartConnMode::Queue;
  p.smart_queue_limit = "abc";
  p.cloud_id = *vantrell::Uuid::parse("67E55044-10B1-426F-9247-BB680E5FE0C8");
  for (Format f : {Format::Yaml, Format::Ron, Format::MessagePack}) {
    EXPECT_EQ(round_trip(f, p), p) << format_name(f);
  }
  auto ron = vantrell::to_bytes(Format::Ron, p);
  ASSERT_TRUE(ron);
  EXPECT_NE(ron->find("smart_main: Some(Binance)"), std::string::npos) << *ron;
  EXPECT_NE(ron->find("\"Bybit\": \"1.5\""), std::string::npos) << *ron;
  EXPECT_NE(ron->find("cloud_id: Some(\"67e55044-10b1-426f-9247-bb680e5fe0c8\")"),
            std::string::npos)
      << *ron;
}

TEST(RecurringOrdersPaneState, Reads) {
  const std::string req = kRequiredYaml;
  auto without = [&](std::initializer_list<const char*> keys) {
    std::string out;
    for (std::size_t start = 0; start < req.size();) {
      auto end = req.find('\n', start);
      std::string line = req.substr(start, end - start + 1);
      bool drop = false;
      for (const char* k : keys) drop |= line.rfind(std::string(k) + ":", 0) == 0;
      if (!drop) out += line;
      start = end + 1;
    }
    return out;
  };
  run_cases<RecurringOrdersPane>({
      {"without pair and currency_type", Format::Yaml, without({"pair", "currency_type"}), nullptr,
       "missing field `pair`"},
      {"without interval and volume", Format::Yaml, without({"interval", "volume"}), nullptr,
       "missing field `interval`"},
      {"without api_key", Format::Yaml, without({"api_key"}), nullptr, "missing field `api_key`"},
      {"empty value", Format::Yaml, "", nullptr, "missing field `pair`"},
      {"secondaries counted once", Format::Yaml, req + "smart_secondaries: [Bybit, Okx, Bybit]\n",
       [](const RecurringOrdersPane& p) {
         return p.smart_secondaries == std::set{ExchangeName::Bybit, ExchangeName::Okx};
       },
       ""},
      {"ratio under an exchange name", Format::Yaml, req + "smart_ratios: {Bybit: '1.5'}\n",
       [](const RecurringOrdersPane& p) {
         return p.smart_ratios == std::map<ExchangeName, std::string>{{ExchangeName::Bybit, "1.5"}};
       },
       ""},
      {"ratio under a lower-case name", Format::Yaml, req + "smart_ratios: {bybit: '1.5'}\n",
       nullptr, "smart_ratios: Unknown exchange: bybit at line 7 column 15"},
      {"repeated ratio keeps the later text", Format::Yaml,
       req + "smart_ratios: {Okx: '1', Okx: '2'}\n",
       [](const RecurringOrdersPane& p) { return p.smart_ratios.at(ExchangeName::Okx) == "2"; },
       ""},
      {"queue mode", Format::Yaml, req + "smart_conn_mode: Queue\n",
       [](const RecurringOrdersPane& p) { return p.smart_conn_mode == SmartConnMode::Queue; }, ""},
      {"queue in lower case", Format::Yaml, req + "smart_conn_mode: queue\n", nullptr,
       "smart_conn_mode: unknown variant `queue`, expected `Split` or `Queue` at line 7 column "
       "18"},
      {"main exchange null", Format::Yaml, req + "smart_main: null\ncloud_id: null\n",
       [](const RecurringOrdersPane& p) { return !p.smart_main && !p.cloud_id; }, ""},
      {"unknown main exchange", Format::Yaml, req + "smart_main: Nasdaq\n", nullptr,
       "smart_main: unknown variant `Nasdaq`, expected one of `Alor`, `Aster`, `Binance`, "
       "`BingX`, `Bitget`, `Bitmart`, `Bitrue`, `Bitunix`, `Blofin`, `Bybit`, `Coinex`, "
       "`EdgeX`, `Gate`, `Hotcoin`, `Hyperliquid`, `Kucoin`, `Lighter`, `Mexc`, `Okx`, "
       "`Phemex`, `Polymarket`, `Reya`, `Toobit`, `Xpbee`, `Xt` at line 7 column 13"},
      {"unknown key skipped", Format::Yaml, req + "legacy: {a: 1}\n",
       [](const RecurringOrdersPane& p) { return p == minimal_pane(); }, ""},
      {"repeated key", Format::Yaml, req + "smart: true\nsmart: false\n", nullptr,
       "duplicate field `smart`"},
      {"text that is a number", Format::Yaml, req + "price_level_price: 12.50\n",
       [](const RecurringOrdersPane& p) { return p.price_level_price == "12.50"; }, ""},
      {"tagged range in RON", Format::Ron,
       "(pair: (base: \"A\", quote: \"B\"), exchange: (name: Okx, market_type: Spot), api_key: "
       "\"k\", interval: Range(\"1\", \"abc\"), volume: Single(\"\"), currency_type: Lots)",
       [](const RecurringOrdersPane& p) {
         return p.interval == ValueOrRange(Range{"1", "abc"}) &&
                p.volume == ValueOrRange(Single{""}) && p.currency_type == CurrencyType::Lots;
       },
       ""},
      {"preset text is not the tagged form", Format::Yaml,
       without({"interval"}) + "interval: '1 - 5'\n", nullptr,
       "interval: unknown variant `1 - 5`, expected `Single` or `Range` at line 6 column 11"},
  });
}

TEST(StoredVariantNames, FinResTabAndSettingsSection) {
  run_cases<FinResTab>({
      {"first tab", Format::Ron, "Finres", [](FinResTab t) { return t == FinResTab::Finres; }, ""},
      {"pane kind spelling", Format::Ron, "FinRes", nullptr,
       "1:7: Unexpected variant named `FinRes` in enum `FinResTab`, expected one of `Finres`, "
       "`Positions`, `Orders`, `Trades`, or `Statistics` instead"},
      {"yaml scalar", Format::Yaml, "Statistics",
       [](FinResTab t) { return t == FinResTab::Statistics; }, ""},
  });
  run_cases<SettingsModalType>({
      {"last section", Format::Ron, "Cloud",
       [](SettingsModalType t) { return static_cast<int>(t) == 15; }, ""},
      {"lower case", Format::Yaml, "cloud", nullptr,
       "unknown variant `cloud`, expected one of `General`, `Connections`, `Proxy`, `OrderBook`, "
       "`Prints`, `Cluster`, `Chart`, `Hotkeys`, `ThemeColors`, `Sounds`, `Trading`, `Scale`, "
       "`View`, `Referral`, `Functions`, `Cloud`"},
  });
  auto ron = vantrell::to_bytes(Format::Ron, FinResTab::Statistics);
  ASSERT_TRUE(ron);
  EXPECT_EQ(*ron, "Statistics");
}

}  // namespace

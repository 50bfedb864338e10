#include <gtest/gtest.h>

#include "base/decimal/decimal.h"
#include "core/storage/ui_state/levels.h"
#include "core/storage/ui_state/modals.h"
#include "core/storage/ui_state/symbols_state.h"
#include "tests/core/storage/fixture.h"

namespace {

using namespace storage_test;
using namespace vantrell::core::storage::ui_state;
using vantrell::Decimal;
using vantrell::LogLevel;
using vantrell::core::market::Exchange;
using vantrell::core::market::ExchangeName;
using vantrell::core::market::MarketType;
using vantrell::core::records::CurrencyType;

Decimal dec(const char* text) {
  return Decimal::from_str(text).value();
}

class UiStateFile : public DataFolder {
 protected:
  void SetUp() override {
    DataFolder::SetUp();
    if (vantrell::serde::format_engine(vantrell::Format::Ron) == nullptr) GTEST_SKIP();
  }
  // The backups in "state" besides the store's own file.
  std::size_t backups() const {
    std::size_t n = 0;
    for (const auto& name : folder_names(path("state")))
      n += name.find(".corrupt-") != std::string::npos;
    return n;
  }
};

// ---- levels ------------------------------------------------------------------------------

TEST_F(UiStateFile, LevelsRoundTripKeepsDecimalsOrderAndMarkets) {
  Levels levels;
  const LevelsKey spot{{ExchangeName::Binance, MarketType::Spot}, "BTCUSDT"};
  const LevelsKey futures{{ExchangeName::Binance, MarketType::Futures}, "BTCUSDT"};
  levels.items[spot].items = {
      Level{dec("64250.50"), LevelKind::Mark, std::nullopt, std::nullopt},
      Level{dec("0.10"), LevelKind::Smart,
            SmartLevelData{"sig-1", 3, 90, dec("37.50"), false, true}, std::nullopt},
  };
  levels.items[futures].items = {
      Level{dec("1"), LevelKind::Sml, std::nullopt, SmlData{SmlDirection::Down}}};
  ASSERT_TRUE(save_levels_state(levels));
  const std::string text = read_text(path("state/levels.ron"));
  EXPECT_NE(text.find("price: \"64250.50\""), std::string::npos) << text;
  EXPECT_NE(text.find("remaining_pct: \"37.50\""), std::string::npos) << text;
  EXPECT_NE(text.find("smart: Some(("), std::string::npos) << text;
  EXPECT_EQ(text.find("sml: None"), std::string::npos) << text;  // absent: not written
  EXPECT_EQ(text.find("Levels("), std::string::npos) << text;    // no type names
  EXPECT_EQ(load_levels_state(), levels);
  EXPECT_TRUE(save_levels_snapshot(levels.items));
  EXPECT_EQ(read_text(path("state/levels.ron")), text);
}

TEST_F(UiStateFile, LevelsReadingRules) {
  struct Case {
    const char* text;
    bool loads;
  } cases[] = {
      {"()", true},  // no items: empty levels
      {"(items: {(exchange: (name: Okx, market_type: Spot), symbol: \"A\"): (items: "
       "[(price: \"1\", kind: Smart, smart: None, extra: [1]), (price: \"2\", kind: Smart, "
       "smart: Some((signal_id: \"s\", touch_count: 1, lifetime_secs: 2, remaining_pct: "
       "\"3\", dead: true)))])})",
       true},
      {"(items: {(exchange: (name: Okx, market_type: Spot), symbol: \"A\"): ()})", false},
      {"(items: {(exchange: (name: Okx, market_type: Spot), symbol: \"A\"): (items: "
       "[(price: \"1\", kind: Smart, smart: Some((signal_id: \"s\", touch_count: 1, "
       "lifetime_secs: 2, remaining_pct: \"3\")))])})",
       false},  // no `dead`
      {"(items: {(exchange: (name: Okx, market_type: Spot), symbol: \"A\"): (items: "
       "[(price: \"1\", kind: Ghost)])})",
       false},
      {"(items: {(exchange: (name: Okx, market_type: Spot), symbol: \"A\"): (items: "
       "[(price: \"1.2.3\", kind: Mark)])})",
       false},
      {"(items: {(exchange: (name: Okx, market_type: Spot), symbol: \"A\"): (items: "
       "[(price: \"1\", kind: Smart, smart: Some((signal_id: \"s\", touch_count: 4294967296, "
       "lifetime_secs: 2, remaining_pct: \"3\", dead: true)))])})",
       false},  // past 32 bits
  };
  for (const auto& c : cases) {
    write_text(path("state/levels.ron"), c.text);
    auto loaded = levels_store().try_load();
    EXPECT_EQ(loaded.has_value(), c.loads) << c.text << (loaded ? "" : loaded.error().to_string());
  }
  write_text(path("state/levels.ron"), cases[1].text);
  const Levels two = levels_store().try_load().value();
  const auto& items = two.items.begin()->second.items;
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].smart, std::nullopt);
  ASSERT_TRUE(items[1].smart);
  EXPECT_FALSE(items[1].smart->sound);

  // An unreadable file takes the standard road: backup, empty levels, default written.
  write_text(path("state/levels.ron"), cases[2].text);
  EXPECT_EQ(load_levels_state(), Levels{});
  EXPECT_EQ(backups(), 1u);
  EXPECT_TRUE(logs_.contains(LogLevel::Error, "Levels state load error, creating default storage"));
  EXPECT_EQ(levels_store().try_load().value(), Levels{});
}

TEST_F(UiStateFile, LevelsChangeCounterIsNeverStored) {
  Levels levels;
  LevelsState& state = levels.items[LevelsKey{Exchange{ExchangeName::Okx, MarketType::Spot}, "A"}];
  state.items.push_back(Level{dec("1.50"), LevelKind::Mark, {}, {}});
  state.note_change();
  state.note_change();
  EXPECT_EQ(state.changes, 2u);
  ASSERT_TRUE(save_levels_state(levels));
  EXPECT_EQ(read_text(path("state/levels.ron")).find("changes"), std::string::npos);
  const Levels read = levels_store().try_load().value();
  EXPECT_EQ(read.items.begin()->second.changes, 0u);
  EXPECT_EQ(read, levels);  // the counter is not part of the value

  state.changes = UINT64_MAX;
  state.note_change();
  EXPECT_EQ(state.changes, UINT64_MAX);
}

// ---- modals ------------------------------------------------------------------------------

TEST_F(UiStateFile, ModalsDefaultFileAndRoundTrip) {
  EXPECT_EQ(load_modals_state(), Modals{});
  EXPECT_EQ(read_text(path("state/modals.ron")),
            "(\n"
            "    settings_tab: General,\n"
            "    hotkeys_tab: Common,\n"
            "    trading_selected_exchange: None,\n"
            ")");
  Modals m;
  m.settings_tab = SettingsModalType::Cloud;
  m.hotkeys_tab = HotkeysGroup::Chart;
  m.exchange_selector_open = true;
  pick_trading_exchange(m, ExchangeName::Xpbee);
  EXPECT_FALSE(m.exchange_selector_open);
  m.exchange_selector_open = true;  // never stored
  ASSERT_TRUE(save_modals_state(m));
  EXPECT_NE(read_text(path("state/modals.ron")).find("trading_selected_exchange: Some(Xpbee)"),
            std::string::npos);
  Modals expected = m;
  expected.exchange_selector_open = false;
  EXPECT_EQ(load_modals_state(), expected);
}

TEST_F(UiStateFile, ModalsReadingRules) {
  // Every exchange name is accepted.
  for (auto name : vantrell::core::market::all_exchange_names()) {
    Modals m;
    m.trading_selected_exchange = name;
    auto saved = save_modals_state(m);
    ASSERT_TRUE(saved) << saved.error().to_string();
    EXPECT_EQ(modals_store().try_load().value(), m);
  }
  struct Case {
    const char* text;
    bool loads;
  } cases[] = {
      {"(settings_tab: Sounds, hotkeys_tab: Pane)", true},
      {"(hotkeys_tab: Pane, other: {\"x\": [1, (a: 2)]}, settings_tab: Sounds)", true},
      {"(settings_tab: Sounds, hotkeys_tab: Pane, trading_selected_exchange: Some(Bitmart))", true},
      {"(settings_tab: Sounds)", false},
      {"(settings_tab: Advanced, hotkeys_tab: Pane)", false},
      {"(settings_tab: Sounds, settings_tab: Sounds, hotkeys_tab: Pane)", false},
  };
  for (const auto& c : cases) {
    write_text(path("state/modals.ron"), c.text);
    auto r = modals_store().try_load();
    EXPECT_EQ(r.has_value(), c.loads) << c.text << (r ? "" : r.error().to_string());
  }
}

// ---- symbols state -----------------------------------------------------------------------

using symbols_state::Range;
using symbols_state::Single;
using symbols_state::Symbols;
using symbols_state::Volumes;

Volumes volumes(std::uint64_t active) {
  return Volumes{{Single{"0.01"}, Range{"0.1", "0.5"}}, active};
}

TEST_F(UiStateFile, SymbolsStateLayoutAndRoundTrip) {
  EXPECT_EQ(load_symbols_state(), Symbols{});
  EXPECT_EQ(read_text(path("state/symbols.ron")), "({})");

  Symbols s;
  s.map["BTCUSDT"] = {volumes(7), std::nullopt};  // `active` past the list stays
  s.map["Ё\"q"] = {volumes(0), volumes(1)};
  ASSERT_TRUE(save_symbols_state(s));
  const std::string text = read_text(path("state/symbols.ron"));
  EXPECT_NE(text.find("Single(\"0.01\")"), std::string::npos) << text;
  EXPECT_NE(text.find("Range(\"0.1\", \"0.5\")"), std::string::npos) << text;
  EXPECT_NE(text.find("volumes_quote: None"), std::string::npos) << text;
  EXPECT_NE(text.find("\\\""), std::string::npos) << text;  // the quote escaped
  EXPECT_EQ(load_symbols_state(), s);
}

TEST_F(UiStateFile, SymbolsStateReadingRules) {
  const char* ok = "({\"A\": (volumes_base: (values: [Single(\"1\")], active: 0))})";
  write_text(path("state/symbols.ron"), ok);
  EXPECT_EQ(symbols_state_store().try_load().value().map.at("A").volumes_quote, std::nullopt);

  write_text(path("state/symbols.ron"),
             "({\"A\": (volumes_base: (values: [], active: 1)), "
             "\"A\": (volumes_base: (values: [], active: 2))})");
  EXPECT_EQ(symbols_state_store().try_load().value().map.at("A").volumes_base.active, 2u);

  for (const char* bad : {
           "({\"A\": (volumes_quote: None)})",
           "({\"A\": (volumes_base: (values: [Range(\"1\")], active: 0))})",
           "({\"A\": (volumes_base: (values: [Single(\"1\", \"2\")], active: 0))})",
           "({\"A\": (volumes_base: (values: [Pair(\"1\")], active: 0))})",
           "({\"A\": (volumes_base: (active: 0))})",
       }) {
    write_text(path("state/symbols.ron"), bad);
    EXPECT_FALSE(symbols_state_store().try_load()) << bad;
  }
}

TEST_F(UiStateFile, QuotePresetsClearedAtStartUnlessKept) {
  Symbols s;
  s.map["A"] = {volumes(0), volumes(1)};
  ASSERT_TRUE(save_symbols_state(s));
  const std::string before = read_text(path("state/symbols.ron"));

  EXPECT_FALSE(clear_quote_presets_at_start(s, true));
  EXPECT_TRUE(s.map.at("A").volumes_quote);
  EXPECT_EQ(read_text(path("state/symbols.ron")), before);

  EXPECT_TRUE(clear_quote_presets_at_start(s, false));
  EXPECT_EQ(s.map.at("A").volumes_quote, std::nullopt);
  EXPECT_EQ(s.map.at("A").volumes_base, volumes(0));
  EXPECT_EQ(load_symbols_state(), s);

  // An empty map is written all the same.
  Symbols empty;
  fs::remove(path("state/symbols.ron"));
  EXPECT_TRUE(clear_quote_presets_at_start(empty, false));
  EXPECT_EQ(read_text(path("state/symbols.ron")), "({})");
}

TEST(SymbolsStatePresets, PaneWritesFollowTheCurrency) {
  Symbols s;
  write_pane_presets(s, "A", CurrencyType::Quote, volumes(0), volumes(1));
  EXPECT_EQ(s.map.at("A").volumes_quote, volumes(1));
  write_pane_presets(s, "A", CurrencyType::Lots, volumes(2), volumes(3));
  EXPECT_EQ(s.map.at("A").volumes_base, volumes(2));
  EXPECT_EQ(s.map.at("A").volumes_quote, volumes(1));  // kept
  write_pane_presets(s, "B", CurrencyType::Base, volumes(4), volumes(5));
  EXPECT_EQ(s.map.at("B").volumes_quote, std::nullopt);
}

}  // namespace

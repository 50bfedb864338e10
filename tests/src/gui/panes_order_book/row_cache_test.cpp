#include "src/gui/panes/order_book/row_cache.h"

#include <gtest/gtest.h>

#include "src/gui/panes/order_book/presets.h"

namespace vantrell::gui::panes::order_book {
namespace {

Decimal d(std::string_view t) {
  return Decimal::parse_or_panic(t);
}

core::order_book::OrderBookView view(std::string_view step, std::vector<std::string_view> prices) {
  core::order_book::OrderBookView v;
  v.group = d(step);
  for (auto p : prices) {
    core::order_book::ViewRow r;
    r.price = d(p);
    r.qty = d("1500");
    r.notional = d("3000000");
    v.rows.push_back(r);
  }
  return v;
}

Level level(std::string_view price, LevelKind kind = LevelKind::Mark) {
  Level l;
  l.price = d(price);
  l.kind = kind;
  return l;
}

// Each character is 7 wide, so the widest text is the longest one.
float fixed_width(std::string_view text, float) {
  return static_cast<float>(text.size()) * 7.0f + 0.5f;
}

TEST(RowCache, EmptyWithoutViewOrRows) {
  const std::vector<Level> levels{level("100")};
  EXPECT_TRUE(rebuild_row_cache(nullptr, levels, {}, fixed_width).rows.empty());
  const auto empty = view("1", {});
  const auto c = rebuild_row_cache(&empty, levels, {}, fixed_width);
  EXPECT_TRUE(c.rows.empty());
  EXPECT_EQ(c.price_label_width, 0);
}

TEST(RowCache, LevelsFallInTheirRowsAndTheEarliestWins) {
  const auto v = view("0.5", {"99.5", "100.0", "100.5", "101.0"});
  // 101.0 is exactly the 100.5 row's upper bound: it belongs to the next row.
  const std::vector<Level> levels{level("100.5"), level("100.2"), level("100.0"), level("101.0"),
                                  level("100.0")};
  const auto c = rebuild_row_cache(&v, levels, {}, fixed_width);
  ASSERT_EQ(c.rows.size(), 4u);
  EXPECT_FALSE(c.rows[0].has_level);
  EXPECT_TRUE(c.rows[1].has_level);
  EXPECT_EQ(c.rows[1].level_index, 1u);  // 100.2 comes before either 100.0 in the list
  EXPECT_TRUE(c.rows[2].has_level);
  EXPECT_EQ(c.rows[2].level_index, 0u);
  EXPECT_TRUE(c.rows[3].has_level);
  EXPECT_EQ(c.rows[3].level_index, 3u);
  EXPECT_EQ(c.price_label_width, 36);  // "100.0" is 35.5 wide, raised to the next whole number
  EXPECT_EQ(c.rows[1].price_text, "100.0");
}

TEST(RowCache, MainAndIntermediateRows) {
  struct Case {
    std::uint32_t main, inter;
    bool bold_setting;
    std::string_view price;
    std::uint8_t cls;
    bool bold;
  };
  const Case cases[] = {
      {10, 5, true, "50", 0, true},   {10, 5, true, "45", 1, false},
      {10, 5, true, "47", 2, false},  {10, 5, false, "50", 0, false},
      {0, 0, true, "50", 2, false},   {10, 5, true, "0", 2, false},
      {10, 5, true, "50.5", 2, false},
  };
  for (const auto& c : cases) {
    const auto v = view("1", {c.price});
    RowCacheSettings s;
    s.main_levels_multiplier = c.main;
    s.intermediate_levels_multiplier = c.inter;
    s.bold_main_levels = c.bold_setting;
    const auto cache = rebuild_row_cache(&v, {}, s, fixed_width);
    SCOPED_TRACE(std::string(c.price));
    EXPECT_EQ(cache.rows[0].level_class, c.cls);
    EXPECT_EQ(cache.rows[0].bold, c.bold);
  }
}

TEST(RowCache, VolumeTextFollowsTheViewsCurrency) {
  auto v = view("1", {"100"});
  EXPECT_EQ(rebuild_row_cache(&v, {}, {}, fixed_width).rows[0].volume_text,
            core::order_book::format_compact_volume(d("1500"), 0));
  v.values_in = core::order_book::CurrencyType::Quote;
  EXPECT_EQ(rebuild_row_cache(&v, {}, {}, fixed_width).rows[0].volume_text,
            core::order_book::format_compact_volume(d("3000000"), 0));
}

TEST(RowCache, LevelInRowLooksAtTheKind) {
  const std::vector<Level> levels{level("100.2", LevelKind::Signal), level("101", LevelKind::Mark)};
  EXPECT_TRUE(level_in_row(levels, d("100"), d("0.5"), LevelKind::Signal));
  EXPECT_FALSE(level_in_row(levels, d("100"), d("0.5"), LevelKind::Mark));
  EXPECT_FALSE(level_in_row(levels, d("100.5"), d("0.5"), LevelKind::Mark));
  EXPECT_TRUE(level_in_row(levels, d("101"), d("0.5"), LevelKind::Mark));
  EXPECT_EQ(row_step(nullptr, d("0.01"), d("5")), d("0.05"));
}

TEST(PresetLabels, BuiltFromTheExchangeListOrTheDefault) {
  using core::storage::settings::order_book::OrderBook;
  using core::storage::settings::order_book::PresetList;
  OrderBook s;
  s.volume_presets.presets = 5;
  s.volume_presets.quote.default_ = PresetList{ValueOrRange::single(d("10")),
                                               ValueOrRange::single(d("50")),
                                               ValueOrRange::range(d("1"), d("5"))};
  auto got = build_preset_labels(s, core::market::ExchangeName::Binance);
  ASSERT_EQ(got.labels.size(), 5u);
  EXPECT_EQ(got.labels[0], PresetLabel::single("10"));
  EXPECT_EQ(got.labels[2], (PresetLabel{"1", "5"}));
  EXPECT_EQ(got.labels[4], PresetLabel::single("1"));
  EXPECT_EQ(got.active, 0u);
  EXPECT_EQ(got.active_value(), d("10"));
  got.active = 2;
  EXPECT_EQ(got.active_value(), std::nullopt);  // a range places nothing
  got.active = 9;
  EXPECT_EQ(got.active_value(), std::nullopt);

  s.volume_presets.presets = 2;
  EXPECT_EQ(build_preset_labels(s, core::market::ExchangeName::Binance).labels.size(), 2u);
  s.volume_presets.presets = 0;
  EXPECT_TRUE(build_preset_labels(s, core::market::ExchangeName::Binance).labels.empty());

  s.volume_presets.presets = 3;
  s.volume_presets.quote.exchanges[core::market::ExchangeName::Bybit] = PresetList{};
  const auto bybit = build_preset_labels(s, core::market::ExchangeName::Bybit);
  EXPECT_EQ(bybit.labels, repeat_preset_label(PresetLabel::single("1"), 3));
  EXPECT_EQ(format_preset_label(ValueOrRange::single(d("0.50"))).first, "0.50");
}

}  // namespace
}  // namespace vantrell::gui::panes::order_book

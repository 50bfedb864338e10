#include "core/storage/layout/screener/screener_pane.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "base/serde/serde.h"
#include "tests/core/records/msgpack_builder.h"

namespace vantrell::core::storage::layout::screener {
namespace {

using core::screener::records::ScopeExchange;
using market::ExchangeName;
using market::MarketType;
using records_test::Mp;

template <class T>
std::string outcome(std::expected<T, SerdeError> r) {
  return r ? std::string("ok") : r.error().to_string();
}

std::vector<std::string> yaml_top_keys(std::string_view text) {
  std::vector<std::string> keys;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line[0] != ' ' && line[0] != '-') {
      keys.emplace_back(line.substr(0, line.find(':')));
    }
    start = end + 1;
  }
  return keys;
}

ScreenerPane busy_pane() {
  ScreenerPane p;
  p.mode = ScreenerMode::Rude;
  p.sort = {SortColumn::TheoreticalPnl, false};
  p.pinned = true;
  p.pinned_ratio = 0.35f;
  p.brash_exchanges = {{ExchangeName::Binance, MarketType::Futures},
                       {ExchangeName::Okx, MarketType::Spot}};
  p.brash_exchange_marks = {{{ExchangeName::Bybit, MarketType::Futures}, FilterMark::Include},
                            {{ExchangeName::Bybit, MarketType::Futures}, FilterMark::Exclude}};
  p.brash_tag_marks = {{ActivityTag::HasFutures, FilterMark::Exclude}};
  p.brash_favorites = {"BTCUSDT", "ETHUSDT"};
  p.brash_blacklist = {"PEPE", "PEPE"};
  p.prints_min_volume = "10 000";
  p.prints_sort = {PrintsSortColumn::Prints, false};
  p.prints_time_window = PrintsTimeWindow::M30;
  p.prints_columns.volume = true;
  p.prints_column_order = {PrintsColumnId::Prints, PrintsColumnId::Time};
  p.prints_column_widths.exchange = 200;
  p.prints_favorites = {{"SOLUSDT", ExchangeName::Gate, Market::Futures}};
  p.prints_blacklist = {{"X", ExchangeName::Mexc, Market::Spot},
                        {"X", ExchangeName::Mexc, Market::Spot}};
  p.min_spread = "0,5";
  p.max_pnl = "true";
  p.columns.pnl = true;
  p.column_order = {ColumnId::Pnl, ColumnId::Time};
  p.column_widths.exchange = 120;
  p.density.sort = {DensitySortColumn::TouchCount, false};
  p.density.column_order = {DensityColumnId::Symbol, DensityColumnId::Symbol};
  p.density.filters.common.per_exchange[ExchangeName::Okx].spot.min_initial = "5000";
  p.density.filters.individual["BTC"].all.futures.side_marks = {
      {core::records::Side::Bid, FilterMark::Include}};
  p.density_filter_tab = DensityFilterTab::Blacklist;
  p.density_scope_sel = ScopeExchange{ExchangeName::Binance};
  p.density_section_sel = {false, true};
  return p;
}

TEST(ScreenerPaneRead, EmptyFormsGiveTheDefaultRecord) {
  const ScreenerPane def;
  EXPECT_EQ(def.mode, ScreenerMode::Density);
  EXPECT_EQ(def.sort, (ScreenerSort{SortColumn::Time, true}));
  EXPECT_EQ(def.pinned_ratio, 0.2f);
  EXPECT_EQ(def.column_order.size(), 8u);
  EXPECT_EQ(def.prints_column_order,
            (std::vector<PrintsColumnId>{PrintsColumnId::Time, PrintsColumnId::Symbol,
                                         PrintsColumnId::Exchange, PrintsColumnId::Side,
                                         PrintsColumnId::Volume}));
  EXPECT_TRUE(def.density.column_order.empty());
  EXPECT_EQ(def.density_scope_sel, ScopeSel{});
  EXPECT_EQ(def.density_section_sel, (SectionSel{true, false}));
  EXPECT_EQ(def.column_widths.exchange, 360.0f);
  EXPECT_EQ(def.column_widths.source, 56.0f);

  EXPECT_EQ(from_bytes<ScreenerPane>(Format::Yaml, "{}").value(), def);
  EXPECT_EQ(from_bytes<ScreenerPane>(Format::Yaml, "").value(), def);
  EXPECT_EQ(from_bytes<ScreenerPane>(Format::Ron, "()").value(), def);
  EXPECT_EQ(from_bytes<ScreenerPane>(Format::Ron, "ScreenerPane()").value(), def);
  EXPECT_EQ(from_msgpack<ScreenerPane>(Mp().map(0)).value(), def);
  EXPECT_EQ(from_msgpack<ScreenerPane>(Mp().arr(0)).value(), def);
  EXPECT_EQ(from_msgpack<ScreenerPane>(Mp().bin("")).value(), def);
  // A key with nothing after it, inside a holder.
  auto in_holder = from_bytes<std::map<std::string, ScreenerPane>>(Format::Yaml, "screener:\n");
  ASSERT_TRUE(in_holder) << in_holder.error().to_string();
  EXPECT_EQ(in_holder->at("screener"), def);
}

TEST(ScreenerPaneRead, FieldRules) {
  auto prints = from_bytes<ScreenerPane>(Format::Yaml, "mode: Prints\n").value();
  ScreenerPane want;
  want.mode = ScreenerMode::Prints;
  EXPECT_EQ(prints, want);
  EXPECT_EQ(from_bytes<ScreenerPane>(Format::Yaml, "mode: !Prints\n").value(), want);

  // Keys match byte for byte; others are skipped with their values.
  EXPECT_EQ(
      from_bytes<ScreenerPane>(Format::Yaml, "Mode: Rude\n'mode ': Rude\nx: [1, {a: 2}]\n").value(),
      ScreenerPane{});
  EXPECT_EQ(from_bytes<ScreenerPane>(Format::Ron, "(later: [1, (a: 2)], mode: Prints)").value(),
            want);

  EXPECT_EQ(outcome(from_bytes<ScreenerPane>(Format::Yaml, "pinned: true\npinned: false\n")),
            "duplicate field `pinned`");
  EXPECT_NE(
      outcome(from_bytes<ScreenerPane>(Format::Ron, "(pinned: true, pinned: true)")).find("pinned"),
      std::string::npos);
  for (std::string_view bad : {"mode: density\n", "mode: prints\n", "mode: Other\n"}) {
    std::string err = outcome(from_bytes<ScreenerPane>(Format::Yaml, bad));
    EXPECT_NE(err.find("unknown variant"), std::string::npos) << err;
    EXPECT_NE(err.find("`Rude`, `Density`, `Prints`"), std::string::npos) << err;
  }
  EXPECT_NE(outcome(from_bytes<ScreenerPane>(Format::Yaml, "- mode\n")).find("struct ScreenerPane"),
            std::string::npos);
  EXPECT_NE(outcome(from_bytes<ScreenerPane>(Format::Yaml, "~\n")).find("struct ScreenerPane"),
            std::string::npos);

  // Sets drop repeats, lists keep them.
  auto sets = from_bytes<ScreenerPane>(Format::Yaml,
                                       "brash_exchanges: [[Okx, Spot], [Okx, Spot]]\n"
                                       "brash_blacklist: [A, A]\n"
                                       "prints_favorites:\n"
                                       "- {symbol: X, exchange: Gate, market: spot}\n"
                                       "- {symbol: X, exchange: Gate, market: spot}\n"
                                       "prints_blacklist:\n"
                                       "- {symbol: X, exchange: Gate, market: spot}\n"
                                       "- {symbol: X, exchange: Gate, market: spot}\n")
                  .value();
  EXPECT_EQ(sets.brash_exchanges.size(), 1u);
  EXPECT_EQ(sets.brash_blacklist.size(), 2u);
  EXPECT_EQ(sets.prints_favorites.size(), 1u);
  EXPECT_EQ(sets.prints_blacklist.size(), 2u);

  // Bounds are texts as typed; a bare number reads as its digits and is written back quoted.
  auto bound = from_bytes<ScreenerPane>(Format::Yaml, "min_spread: 5\nmax_spread: 1,5\n").value();
  EXPECT_EQ(bound.min_spread, "5");
  EXPECT_EQ(bound.max_spread, "1,5");
  std::string yaml = to_bytes(Format::Yaml, bound).value();
  EXPECT_NE(yaml.find("min_spread: '5'"), std::string::npos) << yaml;

  // The ratio is kept as read, without a range check.
  EXPECT_EQ(from_bytes<ScreenerPane>(Format::Ron, "(pinned_ratio: 1.5)")->pinned_ratio, 1.5f);
  EXPECT_EQ(from_bytes<ScreenerPane>(Format::Ron, "(pinned_ratio: -0.1)")->pinned_ratio, -0.1f);
}

TEST(ScreenerPaneRead, MessagePackKeysAndArrays) {
  auto by_position = from_msgpack<ScreenerPane>(
      Mp().map(3).uint(3).f64(0.5).uint(37).arr(1).uint(9).bin("mode").str("Rude"));
  ASSERT_TRUE(by_position) << by_position.error().to_string();
  EXPECT_EQ(by_position->pinned_ratio, 0.5f);
  EXPECT_EQ(by_position->mode, ScreenerMode::Rude);

  auto two = from_msgpack<ScreenerPane>(
      Mp().arr(2).uint(2).map(2).str("column").str("Spread").str("descending").boolean(false));
  ASSERT_TRUE(two) << two.error().to_string();
  ScreenerPane want;
  want.mode = ScreenerMode::Prints;
  want.sort = {SortColumn::Spread, false};
  EXPECT_EQ(*two, want);

  Mp long_array;
  long_array.arr(38);
  for (int i = 0; i < 38; ++i) long_array.nil();
  EXPECT_FALSE(from_msgpack<ScreenerPane>(long_array));
  EXPECT_FALSE(from_msgpack<ScreenerPane>(Mp().map(1).nil().str("x")));  // a nil key
  EXPECT_FALSE(from_msgpack<ScreenerPane>(Mp().bin("\x01")));            // a byte names no mode
}

TEST(ScreenerPaneWrite, YamlWritesEveryFieldInOrder) {
  const std::string text = to_bytes(Format::Yaml, ScreenerPane{}).value();
  const std::vector<std::string> keys = yaml_top_keys(text);
  ASSERT_EQ(keys.size(), 37u) << text;
  std::vector<std::string> declared;
  boost::mp11::mp_for_each<
      boost::describe::describe_members<ScreenerPane, boost::describe::mod_public>>(
      [&](auto d) { declared.emplace_back(d.name); });
  EXPECT_EQ(keys, declared);
  EXPECT_NE(text.find("mode: Density\n"), std::string::npos);
  EXPECT_NE(text.find("pinned_ratio: 0.2\n"), std::string::npos);
  EXPECT_NE(text.find("density_scope_sel: All\n"), std::string::npos);
  EXPECT_EQ(from_bytes<ScreenerPane>(Format::Yaml, text).value(), ScreenerPane{});

  ScreenerPane p = busy_pane();
  const std::string busy = to_bytes(Format::Yaml, p).value();
  EXPECT_NE(busy.find("density_scope_sel: !Exchange Binance\n"), std::string::npos) << busy;
  EXPECT_NE(busy.find("- - - Bybit\n    - Futures\n  - include\n"), std::string::npos) << busy;
  EXPECT_NE(busy.find("- - has_futures\n  - exclude\n"), std::string::npos) << busy;
  EXPECT_NE(busy.find("max_pnl: 'true'\n"), std::string::npos) << busy;
  EXPECT_EQ(from_bytes<ScreenerPane>(Format::Yaml, busy).value(), p);

  for (float special :
       {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
        -std::numeric_limits<float>::infinity()}) {
    ScreenerPane s;
    s.pinned_ratio = special;
    const std::string t = to_bytes(Format::Yaml, s).value();
    const char* form = std::isnan(special) ? "pinned_ratio: .nan\n"
                       : special > 0       ? "pinned_ratio: .inf\n"
                                           : "pinned_ratio: -.inf\n";
    EXPECT_NE(t.find(form), std::string::npos) << t;
    float back = from_bytes<ScreenerPane>(Format::Yaml, t)->pinned_ratio;
    if (std::isnan(special)) {
      EXPECT_TRUE(std::isnan(back));
    } else {
      EXPECT_EQ(back, special);
    }
  }
}

TEST(ScreenerPaneWrite, RonAndMessagePackRoundTrip) {
  const ScreenerPane p = busy_pane();
  const std::string ron = to_bytes(Format::Ron, p).value();
  EXPECT_EQ(ron.rfind("(\n    mode: Rude,\n", 0), 0u) << ron;
  EXPECT_NE(ron.find("density_scope_sel: Exchange(Binance),"), std::string::npos) << ron;
  EXPECT_NE(ron.find("((Bybit, Futures), include),"), std::string::npos) << ron;
  EXPECT_EQ(from_bytes<ScreenerPane>(Format::Ron, ron).value(), p);

  const std::string mp = to_msgpack(p);
  EXPECT_EQ(mp.substr(0, 3), std::string("\xde\x00\x25", 3));
  EXPECT_EQ(from_msgpack<ScreenerPane>(mp).value(), p);
  auto contains = [&](std::string_view bytes) { return mp.find(bytes) != std::string::npos; };
  EXPECT_TRUE(
      contains(std::string_view("\x81\xa8"
                                "Exchange"
                                "\xa7"
                                "Binance")));
  EXPECT_TRUE(
      contains(std::string_view("\x92\x92\xa5"
                                "Bybit"
                                "\xa7"
                                "Futures"
                                "\xa7"
                                "include")));
  EXPECT_TRUE(
      contains(std::string_view("\x92\xab"
                                "has_futures"
                                "\xa7"
                                "exclude")));
  EXPECT_TRUE(
      contains(std::string_view("\xa8"
                                "exchange"
                                "\xca\x42\xf0\x00\x00")));  // 120.0

  ScreenerPane half;
  half.pinned_ratio = 0.5f;
  const std::string h = to_msgpack(half);
  EXPECT_NE(h.find(std::string_view("\xacpinned_ratio\xca\x3f\x00\x00\x00", 18)),
            std::string::npos);
  EXPECT_NE(h.find(std::string_view("\xb1"
                                    "density_scope_sel"
                                    "\xa3"
                                    "All")),
            std::string::npos);
  // Empty collections are written, as empty arrays.
  EXPECT_NE(h.find(std::string_view("\xb0prints_exchanges\x90", 18)), std::string::npos);
}

TEST(ScreenerPaneWrite, MessagePackRecordHeaders) {
  auto head = [](const std::string& bytes, std::size_t n) { return bytes.substr(0, n); };
  EXPECT_EQ(head(to_msgpack(DensityPane{}), 1), "\x85");
  EXPECT_EQ(head(to_msgpack(DensityColumnVisibility{}), 1), "\x8f");
  EXPECT_EQ(head(to_msgpack(DensityColumnWidthsState{}), 3), std::string("\xde\x00\x10", 3));
  EXPECT_EQ(head(to_msgpack(DensityFilters{}), 1), "\x89");
  EXPECT_EQ(head(to_msgpack(SectionSel{}), 1), "\x82");
  EXPECT_EQ(head(to_msgpack(ScreenerSort{}), 1), "\x82");
  EXPECT_EQ(head(to_msgpack(DensitySort{}), 1), "\x82");
  EXPECT_EQ(head(to_msgpack(PrintsSort{}), 1), "\x82");
  EXPECT_EQ(head(to_msgpack(PrintsColumnVisibility{}), 1), "\x85");
  EXPECT_EQ(head(to_msgpack(PrintsColumnWidthsState{}), 1), "\x86");
  EXPECT_EQ(head(to_msgpack(ColumnVisibility{}), 1), "\x87");
  EXPECT_EQ(head(to_msgpack(ColumnWidthsState{}), 1), "\x88");
  EXPECT_EQ(to_msgpack(ScopeSel{}),
            "\xa3"
            "All");
  EXPECT_EQ(to_msgpack(ScopeSel{ScopeExchange{ExchangeName::Bybit}}),
            "\x81\xa8"
            "Exchange"
            "\xa5"
            "Bybit");
  EXPECT_EQ(to_msgpack(PrintsInstrumentKey{"A", ExchangeName::Okx, Market::Futures}),
            "\x83\xa6"
            "symbol"
            "\xa1"
            "A"
            "\xa8"
            "exchange"
            "\xa3"
            "Okx"
            "\xa6"
            "market"
            "\xa7"
            "futures");
}

}  // namespace
}  // namespace vantrell::core::storage::layout::screener

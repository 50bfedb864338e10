// The small records the pane records of a layout hold (instrument keys, instrument lists,
// selectors, column and sort records), read as the layout reads them.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "base/serde/serde.h"
#include "core/storage/layout/panes/watchlist.h"
#include "core/storage/layout/screener/screener_pane.h"
#include "core/screener/records/density_filters.h"
#include "tests/core/storage/layout/tree/layout_test_util.h"

namespace {

using layout_test::Mp;
using vantrell::Decimal;
using vantrell::Format;
using vantrell::from_bytes;
using vantrell::from_msgpack;
using vantrell::to_bytes;
using vantrell::to_msgpack;
using vantrell::core::storage::layout::panes::WatchlistPane;
using vantrell::core::storage::layout::screener::ActivityTag;
using vantrell::core::storage::layout::screener::DensityFilterTab;
using vantrell::core::storage::layout::screener::FilterMark;
using vantrell::core::storage::layout::screener::PrintsInstrumentKey;
using vantrell::core::storage::layout::screener::PrintsTimeWindow;
using vantrell::core::storage::layout::screener::ScreenerPane;
using vantrell::core::storage::layout::screener::SectionSel;
using vantrell::core::market::ExchangeName;
using vantrell::core::market::MarketType;
using vantrell::core::screener::records::BlacklistKey;
using vantrell::core::screener::records::DensityFilters;
using vantrell::core::screener::records::FavoriteKey;
using vantrell::core::screener::records::Market;
using vantrell::core::screener::records::ScopeExchange;

bool contains(const std::string& s, std::string_view part) {
  return s.find(part) != std::string::npos;
}

template <class T>
std::string error_of(Format f, std::string_view text) {
  auto r = from_bytes<T>(f, text);
  return r ? std::string("<read>") : r.error().to_string();
}

Decimal dec(const char* text) {
  return *Decimal::from_str(text);
}

TEST(InstrumentKeys, FieldsScaleAndIdentity) {
  // Any order, unknown fields dropped, the price's scale kept, a plain number taken as price.
  auto f = from_bytes<FavoriteKey>(
      Format::Ron, R"((note: "x", price: "0.50", market: futures, exchange: Okx, symbol: "A"))");
  ASSERT_TRUE(f) << f.error().to_string();
  auto text = to_bytes(Format::Ron, *f);
  ASSERT_TRUE(text);
  EXPECT_TRUE(contains(*text, "price: \"0.50\"")) << *text;
  EXPECT_FALSE(contains(*text, "note")) << *text;
  auto number = from_bytes<FavoriteKey>(
      Format::Ron, "(symbol: \"A\", exchange: Okx, market: futures, price: 1.5)");
  ASSERT_TRUE(number) << number.error().to_string();
  EXPECT_EQ(number->price, dec("1.5"));
  // 1.5 and 1.50 are one favourite.
  FavoriteKey a{"A", ExchangeName::Okx, Market::Futures, dec("1.5")};
  FavoriteKey b{"A", ExchangeName::Okx, Market::Futures, dec("1.50")};
  EXPECT_EQ(a, b);
  EXPECT_EQ(std::hash<Decimal>{}(a.price), std::hash<Decimal>{}(b.price));

  struct Case {
    std::string text;
    std::string message;
  };
  const Case ron[] = {
      {"(symbol: \"A\", exchange: Okx)",
       "Unexpected missing field named `market` in `BlacklistKey`"},
      {"(symbol: \"A\", symbol: \"A\", exchange: Okx, market: spot)",
       "Unexpected duplicate field named `symbol` in `BlacklistKey`"},
      {"(symbol: \"A\", exchange: Okx, market: Spot)", "`Spot`"},
  };
  for (const Case& c : ron) {
    std::string e = error_of<BlacklistKey>(Format::Ron, c.text);
    EXPECT_TRUE(contains(e, c.message)) << c.text << " -> " << e;
  }
  EXPECT_TRUE(
      contains(error_of<FavoriteKey>(Format::Ron, "(symbol: \"A\", exchange: Okx, market: spot)"),
               "Unexpected missing field named `price` in `FavoriteKey`"));

  // Positional MessagePack: exactly the field count.
  const std::string two = Mp().arr(2).str("A").str("Okx").bytes();
  auto short_key = from_msgpack<PrintsInstrumentKey>(two);
  ASSERT_FALSE(short_key);
  EXPECT_TRUE(contains(short_key.error().to_string(),
                       "invalid length 2, expected struct PrintsInstrumentKey with 3 elements"));
  EXPECT_FALSE(from_msgpack<PrintsInstrumentKey>(
      Mp().arr(4).str("A").str("Okx").str("spot").str("x").bytes()));
  auto by_position = from_msgpack<BlacklistKey>(
      Mp().map(4).uint(2).str("spot").uint(0).str("A").uint(7).nil().uint(1).str("Okx").bytes());
  ASSERT_TRUE(by_position) << by_position.error().to_string();
  EXPECT_EQ(*by_position, (BlacklistKey{"A", ExchangeName::Okx, Market::Spot}));
}

TEST(InstrumentLists, SetsDropRepeatsListsKeepThem) {
  auto filters = from_bytes<DensityFilters>(Format::Ron, R"((
      favorite_instruments: [
          (symbol: "A", exchange: Okx, market: spot, price: "1.50"),
          (symbol: "A", exchange: Okx, market: spot, price: "1.5"),
      ],
      blacklist: [
          (symbol: "B", exchange: Okx, market: spot),
          (symbol: "B", exchange: Okx, market: spot),
      ],
      visible_exchanges: [(Binance, futures), (Binance, futures)],
  ))");
  ASSERT_TRUE(filters) << filters.error().to_string();
  ASSERT_EQ(filters->favorite_instruments.size(), 1u);
  EXPECT_EQ(filters->favorite_instruments.begin()->price.to_string(), "1.50");  // the first stays
  EXPECT_EQ(filters->blacklist.size(), 2u);
  EXPECT_EQ(filters->visible_exchanges.size(), 1u);

  // A byte string where a key collection stands: empty reads empty, a byte is no key.
  auto empty = from_msgpack<DensityFilters>(
      Mp().map(2).str("favorite_instruments").bin("").str("blacklist").bin("").bytes());
  ASSERT_TRUE(empty) << empty.error().to_string();
  EXPECT_TRUE(empty->favorite_instruments.empty());
  EXPECT_TRUE(empty->blacklist.empty());
  auto seven =
      from_msgpack<DensityFilters>(Mp().map(1).str("favorite_instruments").bin("\x07").bytes());
  ASSERT_FALSE(seven);
  EXPECT_TRUE(
      contains(seven.error().to_string(), "invalid type: integer `7`, expected struct FavoriteKey"))
      << seven.error().to_string();
  auto seven_list = from_msgpack<DensityFilters>(Mp().map(1).str("blacklist").bin("\x07").bytes());
  ASSERT_FALSE(seven_list);
  EXPECT_TRUE(contains(seven_list.error().to_string(),
                       "invalid type: integer `7`, expected struct BlacklistKey"))
      << seven_list.error().to_string();

  // The screener pane's lists: pairs on one line, marks after their pair, empty as "[]".
  ScreenerPane pane;
  pane.brash_exchange_marks = {{{ExchangeName::Binance, MarketType::Futures}, FilterMark::Include},
                               {{ExchangeName::Binance, MarketType::Futures}, FilterMark::Exclude}};
  pane.brash_tag_marks = {{ActivityTag::NonYorsh, FilterMark::Exclude}};
  auto text = to_bytes(Format::Ron, pane);
  ASSERT_TRUE(text);
  EXPECT_TRUE(contains(*text, "((Binance, Futures), include),")) << *text;
  EXPECT_TRUE(contains(*text, "(non_yorsh, exclude),")) << *text;
  EXPECT_TRUE(contains(*text, "brash_blacklist: [],")) << *text;
  auto back = from_bytes<ScreenerPane>(Format::Ron, *text);
  ASSERT_TRUE(back) << back.error().to_string();
  EXPECT_EQ(back->brash_exchange_marks.size(), 2u);  // repeats kept, in file order
  EXPECT_TRUE(contains(error_of<ScreenerPane>(Format::Ron, "(brash_tag_marks: [(flat)])"),
                       "tuple of size 2"));
  EXPECT_NE(error_of<ScreenerPane>(Format::Ron, "(brash_tag_marks: [(Flat, include)])"), "<read>");
}

TEST(PaneSelectors, DefaultsAndForms) {
  auto pane = from_bytes<ScreenerPane>(Format::Ron, "()");
  ASSERT_TRUE(pane) << pane.error().to_string();
  EXPECT_EQ(pane->prints_time_window, PrintsTimeWindow::All);
  EXPECT_EQ(pane->density_filter_tab, DensityFilterTab::Common);
  EXPECT_EQ(pane->density_scope_sel.index(), 0u);
  EXPECT_EQ(pane->density_section_sel, (SectionSel{true, false}));

  auto chosen = from_bytes<ScreenerPane>(
      Format::Ron,
      "(prints_time_window: M30, density_filter_tab: Export, density_scope_sel: Exchange(Okx), "
      "density_section_sel: SectionSel(spot: true, futures: false))");
  ASSERT_TRUE(chosen) << chosen.error().to_string();
  EXPECT_EQ(chosen->prints_time_window, PrintsTimeWindow::M30);
  EXPECT_EQ(chosen->density_filter_tab, DensityFilterTab::Export);
  EXPECT_EQ(std::get<ScopeExchange>(chosen->density_scope_sel).exchange, ExchangeName::Okx);
  EXPECT_EQ(chosen->density_section_sel, (SectionSel{false, true}));
  auto text = to_bytes(Format::Ron, *chosen);
  ASSERT_TRUE(text);
  EXPECT_TRUE(contains(*text, "density_scope_sel: Exchange(Okx),")) << *text;

  const std::string refused[] = {
      "(density_section_sel: (futures: true))",
      "(density_section_sel: Sel(futures: true, spot: true))",
      "(prints_time_window: m5)",
      "(density_scope_sel: Exchange)",
  };
  for (const std::string& r : refused)
    EXPECT_NE(error_of<ScreenerPane>(Format::Ron, r), "<read>") << r;

  // MessagePack: a section choice as an array, a time window by its index.
  auto mp = from_msgpack<ScreenerPane>(Mp().map(2)
                                           .str("density_section_sel")
                                           .arr(2)
                                           .boolean(false)
                                           .boolean(false)
                                           .str("prints_time_window")
                                           .uint(4)
                                           .bytes());
  ASSERT_TRUE(mp) << mp.error().to_string();
  EXPECT_EQ(mp->density_section_sel, (SectionSel{false, false}));
  EXPECT_EQ(mp->prints_time_window, PrintsTimeWindow::H1);
}

TEST(NameTables, UnknownFieldNamesAreSkippedVariantNamesAreNot) {
  // A field `width`, or `Time` with a capital, is not a column flag: skipped.
  auto pane = from_bytes<ScreenerPane>(
      Format::Ron,
      "(columns: (width: 3, Time: false, source: false, exchange: false, tags: false, "
      "spread: false, volume: false, pnl: false))");
  ASSERT_TRUE(pane) << pane.error().to_string();
  EXPECT_TRUE(pane->columns.time);
  EXPECT_FALSE(pane->columns.exchange);
  // A BlacklistKey skips a price; a prints sort column in lower case is refused.
  auto key = from_bytes<BlacklistKey>(Format::Yaml,
                                      "{symbol: A, exchange: Okx, market: spot, price: '1'}");
  ASSERT_TRUE(key) << key.error().to_string();
  auto sort = from_msgpack<ScreenerPane>(Mp().map(1)
                                             .str("prints_sort")
                                             .map(2)
                                             .str("column")
                                             .str("time")
                                             .str("descending")
                                             .boolean(true)
                                             .bytes());
  ASSERT_FALSE(sort);
  EXPECT_TRUE(contains(sort.error().to_string(),
                       "unknown variant `time`, expected one of `Time`, `Symbol`, `Volume`, "
                       "`Prints`"))
      << sort.error().to_string();
  // A watchlist pane by field numbers: 3 is `filter`, 6 is past the last field.
  auto watch = from_msgpack<WatchlistPane>(
      Mp().map(2).uint(3).map(1).str("favorites_only").boolean(true).uint(6).str("x").bytes());
  ASSERT_TRUE(watch) << watch.error().to_string();
  EXPECT_TRUE(watch->filter.favorites_only);
}

}  // namespace

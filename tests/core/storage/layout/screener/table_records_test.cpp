#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <string_view>

#include "base/serde/serde.h"
#include "core/storage/layout/screener/screener_pane.h"
#include "tests/core/records/msgpack_builder.h"

namespace vantrell::core::storage::layout::screener {
namespace {

using core::screener::records::ScopeAll;
using core::screener::records::ScopeExchange;
using market::ExchangeName;
using records_test::Mp;

template <class T>
std::string yaml(std::string_view text) {
  auto r = from_bytes<T>(Format::Yaml, text);
  return r ? std::string("ok") : r.error().to_string();
}
template <class T>
std::string ron(std::string_view text) {
  auto r = from_bytes<T>(Format::Ron, text);
  return r ? std::string("ok") : r.error().to_string();
}
bool has(const std::string& text, std::string_view part) {
  return text.find(part) != std::string::npos;
}

constexpr std::string_view kThirteenFlags =
    "exchange: true\nside: false\nprice: false\ninitial_notional: false\n"
    "current_notional: false\neaten: false\ndistance: true\nlifetime: false\nstatus: false\n"
    "touch_count: false\nevent_kind: false\ntrade_qty: false\nprev_lifetime: false\n";

TEST(DensityPaneRecord, WholeRecordAndFieldDefaults) {
  // No `density`: the whole-record default, with an empty column order.
  auto none = from_bytes<ScreenerPane>(Format::Ron, "()").value();
  EXPECT_TRUE(none.density.column_order.empty());
  EXPECT_EQ(none.density.sort, (DensitySort{DensitySortColumn::Time, true}));
  EXPECT_TRUE(none.density.columns.time && none.density.columns.exchange &&
              none.density.columns.distance && !none.density.columns.avg_notional);
  EXPECT_EQ(none.density.filters, DensityFilters{});
  // A present record without `column_order`, in every format: all sixteen ids.
  for (auto pane : {from_bytes<ScreenerPane>(Format::Ron, "(density: ())"),
                    from_bytes<ScreenerPane>(Format::Ron, "(density: DensityPane())"),
                    from_bytes<ScreenerPane>(Format::Yaml, "density:\n"),
                    from_msgpack<ScreenerPane>(Mp().map(1).str("density").map(0))}) {
    ASSERT_TRUE(pane) << pane.error().to_string();
    ASSERT_EQ(pane->density.column_order.size(), 16u);
    EXPECT_EQ(pane->density.column_order.front(), DensityColumnId::Time);
    EXPECT_EQ(pane->density.column_order[1], DensityColumnId::Exchange);
    EXPECT_EQ(pane->density.column_order.back(), DensityColumnId::PrevLifetime);
  }
  EXPECT_NE(ron<ScreenerPane>("(density: DensitySort())"), "ok");
  EXPECT_NE(ron<DensityPane>("(filters: (), filters: ())").find("filters"), std::string::npos);
  // An empty YAML order is an empty list; an order keeps repeats as read.
  EXPECT_TRUE(from_bytes<DensityPane>(Format::Yaml, "column_order:\n")->column_order.empty());
  EXPECT_EQ(from_bytes<DensityPane>(Format::Yaml, "column_order: [Symbol, Symbol]\n")->column_order,
            (std::vector<DensityColumnId>{DensityColumnId::Symbol, DensityColumnId::Symbol}));
  std::string unknown = yaml<DensityPane>("column_order: [Volume]\n");
  EXPECT_TRUE(has(unknown,
                  "unknown variant `Volume`, expected one of `Time`, `Exchange`, "
                  "`Symbol`, `Side`, `Price`, `InitialNotional`, `CurrentNotional`, "
                  "`AvgNotional`, `Eaten`, `Distance`, `Lifetime`, `Status`, "
                  "`TouchCount`, `EventKind`, `TradeQty`, `PrevLifetime`"))
      << unknown;
  EXPECT_TRUE(has(yaml<DensityPane>("sort:\n  column: Eaten\n"), "missing field `descending`"));
  EXPECT_TRUE(has(yaml<DensityPane>("sort:\n"), "missing field `column`"));

  // MessagePack arrays: two elements read with the field defaults; six fail.
  auto two = from_msgpack<DensityPane>(Mp().arr(2)
                                           .map(2)
                                           .str("column")
                                           .uint(7)
                                           .str("descending")
                                           .boolean(false)
                                           .raw(to_msgpack(DensityColumnVisibility{})));
  ASSERT_TRUE(two) << two.error().to_string();
  EXPECT_EQ(two->sort.column, DensitySortColumn::TouchCount);
  EXPECT_EQ(two->column_order.size(), 16u);
  EXPECT_EQ(two->column_widths, DensityColumnWidthsState{});
  Mp six;
  six.arr(6);
  for (int i = 0; i < 6; ++i) six.map(0);
  EXPECT_FALSE(from_msgpack<DensityPane>(six));
  EXPECT_TRUE(from_msgpack<DensityPane>(Mp().bin("")));
  EXPECT_FALSE(from_msgpack<DensityPane>(Mp().bin("\x01")));
}

TEST(DensityPaneRecord, ColumnVisibilityAndWidths) {
  // Inside a present record only `time` and `avg_notional` may be left out; both read shown.
  auto partial = from_bytes<DensityColumnVisibility>(Format::Yaml, kThirteenFlags);
  ASSERT_TRUE(partial) << partial.error().to_string();
  EXPECT_TRUE(partial->time);
  EXPECT_TRUE(partial->avg_notional);
  EXPECT_TRUE(has(yaml<DensityColumnVisibility>("{}"), "missing field `exchange`"));
  EXPECT_TRUE(has(yaml<DensityPane>("columns:\n"), "missing field `exchange`"));
  EXPECT_TRUE(has(ron<DensityColumnVisibility>("(time: true)"),
                  "Unexpected missing field named `exchange` in `DensityColumnVisibility`"));
  // `symbol` is no flag: skipped.
  std::string with_symbol = std::string(kThirteenFlags) + "symbol: false\n";
  EXPECT_EQ(from_bytes<DensityColumnVisibility>(Format::Yaml, with_symbol).value(), *partial);
  std::string no_eaten(kThirteenFlags);
  no_eaten.erase(no_eaten.find("eaten: false\n"), 13);
  EXPECT_TRUE(has(yaml<DensityColumnVisibility>(no_eaten), "missing field `eaten`"));

  auto widths = from_bytes<DensityColumnWidthsState>(Format::Yaml, "time: 100\n").value();
  DensityColumnWidthsState want;
  want.time = 100;
  EXPECT_EQ(widths, want);
  EXPECT_EQ(want.symbol, 130.0f);
  EXPECT_EQ(want.exchange, 80.0f);
  EXPECT_EQ(want.side, 46.0f);

  DensityColumnWidthsState odd;
  odd.time = std::numeric_limits<float>::quiet_NaN();
  odd.symbol = -std::numeric_limits<float>::infinity();
  const std::string text = to_bytes(Format::Yaml, odd).value();
  EXPECT_TRUE(has(text, "time: .nan\n")) << text;
  EXPECT_TRUE(has(text, "symbol: -.inf\n")) << text;
  EXPECT_TRUE(has(text, "exchange: 80.0\n")) << text;
  auto back = from_bytes<DensityColumnWidthsState>(Format::Yaml, text).value();
  EXPECT_TRUE(std::isnan(back.time));
  EXPECT_EQ(back.symbol, odd.symbol);
}

TEST(DensityPaneRecord, FilterPanelSelections) {
  EXPECT_TRUE(has(yaml<SectionSel>("futures: true\n"), "missing field `spot`"));
  EXPECT_TRUE(has(yaml<ScreenerPane>("density_section_sel:\n"), "missing field `futures`"));
  EXPECT_EQ(
      from_bytes<ScreenerPane>(Format::Yaml, "density_filter_tab: !Export\n")->density_filter_tab,
      DensityFilterTab::Export);
  EXPECT_NE(yaml<ScreenerPane>("density_filter_tab: [Export]\n"), "ok");

  // ScopeSel: All plain or tagged; Exchange only with its exchange.
  EXPECT_EQ(from_bytes<ScopeSel>(Format::Yaml, "All").value(), ScopeSel{ScopeAll{}});
  EXPECT_EQ(from_bytes<ScopeSel>(Format::Yaml, "!All").value(), ScopeSel{ScopeAll{}});
  EXPECT_EQ(from_bytes<ScopeSel>(Format::Yaml, "!Exchange Bybit").value(),
            ScopeSel{ScopeExchange{ExchangeName::Bybit}});
  EXPECT_NE(yaml<ScopeSel>("Exchange"), "ok");
  EXPECT_NE(yaml<ScopeSel>("!Exchange bybit"), "ok");
  EXPECT_NE(yaml<ScopeSel>("Some"), "ok");
  const ScopeSel okx = ScopeExchange{ExchangeName::Okx};
  EXPECT_EQ(to_bytes(Format::Yaml, okx).value(), "!Exchange Okx\n");
  EXPECT_EQ(to_bytes(Format::Ron, okx).value(), "Exchange(Okx)");
  EXPECT_EQ(to_msgpack(okx), std::string("\x81\xa8"
                                         "Exchange"
                                         "\xa3"
                                         "Okx"));
  for (const ScopeSel& sel : {ScopeSel{}, okx}) {
    EXPECT_EQ(from_bytes<ScopeSel>(Format::Yaml, to_bytes(Format::Yaml, sel).value()).value(), sel);
    EXPECT_EQ(from_bytes<ScopeSel>(Format::Ron, to_bytes(Format::Ron, sel).value()).value(), sel);
    EXPECT_EQ(from_msgpack<ScopeSel>(to_msgpack(sel)).value(), sel);
  }
  EXPECT_EQ(from_msgpack<ScopeSel>(Mp().uint(0)).value(), ScopeSel{});
  EXPECT_EQ(from_msgpack<ScopeSel>(Mp().map(1).str("All").nil()).value(), ScopeSel{});
  EXPECT_EQ(from_msgpack<ScopeSel>(Mp().map(1).uint(1).str("Okx")).value(), okx);
  EXPECT_FALSE(from_msgpack<ScopeSel>(Mp().str("Exchange")));
  EXPECT_NE(ron<ScopeSel>("Exchange"), "ok");
}

TEST(BrashTableRecords, ColumnsSortAndWidths) {
  EXPECT_TRUE(from_bytes<ColumnVisibility>(
                  Format::Ron,
                  "(source: false, exchange: true, tags: false, spread: false, volume: false, "
                  "pnl: false)")
                  ->time);
  EXPECT_TRUE(has(ron<ColumnVisibility>("(exchange: true, tags: false, spread: false, "
                                        "volume: false)"),
                  "`source`"));
  EXPECT_EQ(ron<ColumnVisibility>("ColumnVisibility(source: false, exchange: true, tags: false, "
                                  "spread: false, volume: false, pnl: false)"),
            "ok");
  EXPECT_NE(ron<ColumnVisibility>("ColumnWidthsState(source: false, exchange: true, tags: false, "
                                  "spread: false, volume: false, pnl: false)"),
            "ok");
  EXPECT_EQ(from_bytes<ColumnWidthsState>(Format::Yaml, "exchange: 200\n")->exchange, 200.0f);
  EXPECT_EQ(from_bytes<ColumnWidthsState>(Format::Yaml, "{}").value(), ColumnWidthsState{});
  auto three = from_msgpack<ColumnWidthsState>(Mp().arr(3).uint(1).uint(2).f64(3.5)).value();
  EXPECT_EQ(three.time, 1.0f);
  EXPECT_EQ(three.source, 2.0f);
  EXPECT_EQ(three.symbol, 3.5f);
  EXPECT_EQ(three.exchange, 360.0f);
  EXPECT_TRUE(has(yaml<ScreenerSort>("column: Spread\n"), "missing field `descending`"));
  EXPECT_EQ(ron<std::vector<ColumnId>>("[Time, Time, Pnl,]"), "ok");
}

TEST(PrintsTableRecords, ReadingRules) {
  EXPECT_TRUE(has(yaml<PrintsSort>("column: Volume\n"), "missing field `descending`"));
  EXPECT_TRUE(has(yaml<ScreenerPane>("prints_sort:\n"), "missing field `column`"));
  EXPECT_TRUE(has(yaml<PrintsSort>("column: Exchange\ndescending: true\n"),
                  "expected one of `Time`, `Symbol`, `Volume`, `Prints`"));
  EXPECT_TRUE(has(ron<PrintsSort>("(column: time, descending: true)"), "PrintsSortColumn"));
  EXPECT_EQ(from_bytes<ScreenerPane>(Format::Yaml, "prints_time_window: M30\n")->prints_time_window,
            PrintsTimeWindow::M30);
  EXPECT_NE(yaml<ScreenerPane>("prints_time_window: m30\n"), "ok");
  EXPECT_EQ(prints_time_window_minutes(PrintsTimeWindow::All), std::nullopt);
  EXPECT_EQ(prints_time_window_minutes(PrintsTimeWindow::H1), 60);
  using core::records::Language;
  EXPECT_EQ(prints_time_window_label(PrintsTimeWindow::All, Language::English), "All");
  EXPECT_EQ(prints_time_window_label(PrintsTimeWindow::M30, Language::English), "30m");
  EXPECT_EQ(prints_time_window_label(PrintsTimeWindow::H1, Language::English), "1h");
  EXPECT_EQ(prints_time_window_label(PrintsTimeWindow::All, Language::Russian), "Все");
  EXPECT_EQ(prints_time_window_label(PrintsTimeWindow::M5, Language::Russian), "5м");
  EXPECT_EQ(prints_time_window_label(PrintsTimeWindow::H1, Language::Russian), "1ч");

  EXPECT_EQ(from_bytes<PrintsColumnVisibility>(Format::Yaml, "{}").value(),
            PrintsColumnVisibility{});
  auto volume = from_bytes<PrintsColumnVisibility>(Format::Yaml, "volume: true\n").value();
  EXPECT_TRUE(volume.time && volume.exchange && volume.volume && !volume.side && !volume.prints);
  auto one_false = from_msgpack<PrintsColumnVisibility>(Mp().arr(1).boolean(false)).value();
  EXPECT_FALSE(one_false.time);
  EXPECT_TRUE(one_false.exchange);
  Mp six;
  six.arr(6);
  for (int i = 0; i < 6; ++i) six.boolean(true);
  EXPECT_FALSE(from_msgpack<PrintsColumnVisibility>(six));
  EXPECT_TRUE(from_msgpack<PrintsColumnVisibility>(Mp().bin("")));
  EXPECT_FALSE(from_msgpack<PrintsColumnVisibility>(Mp().bin("\x01")));

  auto bytes = from_msgpack<PrintsColumnWidthsState>(Mp().bin("\x0a\x14")).value();
  EXPECT_EQ(bytes.time, 10.0f);
  EXPECT_EQ(bytes.symbol, 20.0f);
  EXPECT_EQ(bytes.exchange, 130.0f);
  EXPECT_EQ(bytes.prints, 80.0f);
  auto exchange = from_bytes<PrintsColumnWidthsState>(Format::Ron, "(exchange: 200)").value();
  PrintsColumnWidthsState want;
  want.exchange = 200;
  EXPECT_EQ(exchange, want);

  EXPECT_EQ(from_bytes<ScreenerPane>(Format::Yaml, "prints_column_order: [Prints, Time]\n")
                ->prints_column_order,
            (std::vector<PrintsColumnId>{PrintsColumnId::Prints, PrintsColumnId::Time}));
  EXPECT_TRUE(has(yaml<ScreenerPane>("prints_column_order: [Price]\n"),
                  "`Time`, `Symbol`, `Exchange`, `Side`, `Volume`, `Prints`"));

  EXPECT_NE(yaml<PrintsInstrumentKey>("{symbol: X, exchange: Okx, market: Spot}"), "ok");
  EXPECT_EQ(yaml<PrintsInstrumentKey>("{symbol: X, exchange: Okx, market: futures}"), "ok");
  EXPECT_TRUE(
      has(yaml<PrintsInstrumentKey>("{symbol: X, market: spot}"), "missing field `exchange`"));
  EXPECT_EQ(
      to_bytes(Format::Yaml, PrintsInstrumentKey{"X", ExchangeName::Okx, Market::Futures}).value(),
      "symbol: X\nexchange: Okx\nmarket: futures\n");
}

}  // namespace
}  // namespace vantrell::core::storage::layout::screener

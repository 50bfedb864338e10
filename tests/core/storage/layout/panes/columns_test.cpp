// Column visibility and width records of the watchlist and screener tables, and the column
// orders: read with per-field defaults, written in full, normalised on restore and changed by
// moving one shown column onto another.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/storage/layout/panes/columns.h"
#include "tests/core/storage/layout/panes/support.h"
#include "tests/core/records/msgpack_builder.h"

namespace {

using namespace layout_panes_test;
using namespace vantrell::core::storage::layout::panes;
using records_test::Mp;

TEST(ColumnRecords, EmptyRecordsTakeTheFieldDefaults) {
  EXPECT_EQ(read_ok<WatchlistColumnVisibility>(Format::Ron, "()"),
            (WatchlistColumnVisibility{true, true, true}));
  EXPECT_EQ(read_ok<PrintsColumnVisibility>(Format::Ron, "()"),
            (PrintsColumnVisibility{true, true, false, false, false}));
  EXPECT_EQ(read_ok<WatchlistColumnWidthsState>(Format::Yaml, "{}"),
            (WatchlistColumnWidthsState{130, 90, 90, 110}));
  EXPECT_EQ(read_ok<PrintsColumnWidthsState>(Format::MessagePack, Mp().map(0)),
            (PrintsColumnWidthsState{70, 110, 130, 55, 90, 80}));
  EXPECT_EQ(read_ok<ColumnWidthsState>(Format::Ron, "()"),
            (ColumnWidthsState{70, 56, 130, 360, 130, 70, 90, 90}));
  EXPECT_EQ(read_ok<DensityColumnWidthsState>(Format::Ron, "()"), DensityColumnWidthsState{});
  auto w = read_ok<ColumnWidthsState>(Format::Ron, "(exchange: 200.0)");
  EXPECT_EQ(w.exchange, 200.0F);
  EXPECT_EQ(w.source, 56.0F);
}

TEST(ColumnRecords, ActivityVisibilityNeedsAllButTime) {
  const ColumnVisibility all_but_time =
      read_ok<ColumnVisibility>(Format::Ron,
                                "(source: false, exchange: true, tags: false, spread: true, "
                                "volume: false, pnl: true, symbol: false)");
  EXPECT_TRUE(all_but_time.time);
  EXPECT_TRUE(all_but_time.spread);
  EXPECT_EQ(
      read_error<ColumnVisibility>(Format::MessagePack, Mp().map(1).str("time").boolean(false)),
      "missing field `source`");
  EXPECT_EQ(read_error<ColumnVisibility>(Format::MessagePack, Mp().map(5)
                                                                  .str("time")
                                                                  .boolean(true)
                                                                  .str("exchange")
                                                                  .boolean(true)
                                                                  .str("tags")
                                                                  .boolean(true)
                                                                  .str("spread")
                                                                  .boolean(true)
                                                                  .str("volume")
                                                                  .boolean(true)),
            "missing field `source`");
  // The positional form must be complete; an empty array fails at the first required field.
  EXPECT_EQ(read_error<ColumnVisibility>(Format::MessagePack, Mp().arr(0)),
            "invalid length 1, expected struct ColumnVisibility with 7 elements");
  EXPECT_EQ(read_error<ColumnVisibility>(Format::MessagePack, Mp().bin("")),
            "invalid length 1, expected struct ColumnVisibility with 7 elements");
}

TEST(ColumnRecords, MessagePackPositionsAndBytes) {
  // Bytes in place of a widths record are widths; in place of flags they are no booleans.
  auto w = read_ok<WatchlistColumnWidthsState>(Format::MessagePack, Mp().bin("\x0a\x14"));
  EXPECT_EQ(w, (WatchlistColumnWidthsState{10, 20, 90, 110}));
  EXPECT_FALSE(read_error<PrintsColumnVisibility>(Format::MessagePack, Mp().bin("\x01")).empty());
  EXPECT_EQ(read_ok<PrintsColumnVisibility>(Format::MessagePack, Mp().bin("")),
            PrintsColumnVisibility{});
  // Keys by position; one past the last is skipped.
  auto v = read_ok<PrintsColumnVisibility>(Format::MessagePack,
                                           Mp().map(2).uint(4).boolean(true).uint(5).boolean(true));
  EXPECT_TRUE(v.prints);
  EXPECT_EQ(read_ok<PrintsColumnVisibility>(Format::MessagePack,
                                            Mp().arr(2).boolean(false).boolean(false)),
            (PrintsColumnVisibility{false, false, false, false, false}));
  Mp four;
  four.arr(4).boolean(true).boolean(true).boolean(true).boolean(true);
  EXPECT_EQ(read_error<WatchlistColumnVisibility>(Format::MessagePack, four),
            "array had incorrect length, expected 3");
}

TEST(ColumnRecords, ReadFailuresAndSkippedFields) {
  EXPECT_EQ(read_error<WatchlistColumnVisibility>(Format::Yaml, "price: true\nprice: true\n")
                .find("duplicate field `price`"),
            0u);
  EXPECT_FALSE(read_error<WatchlistColumnWidthsState>(Format::Ron, "(price: true)").empty());
  EXPECT_FALSE(read_error<PrintsColumnVisibility>(Format::Ron, "(side: 1)").empty());
  // `Time` is not `time`; a field the record lacks is skipped and dropped on the next save.
  auto v = read_ok<PrintsColumnVisibility>(Format::Ron, "(Time: false, width: 3)");
  EXPECT_EQ(v, PrintsColumnVisibility{});
  EXPECT_EQ(write(Format::Ron, v).find("width"), std::string::npos);
}

TEST(ColumnRecords, WidthsAreWrittenInFullAndExactly) {
  PrintsColumnWidthsState w;
  w.side = 0.1F;
  w.volume = -4;
  w.prints = 0;
  EXPECT_EQ(write(Format::Ron, w),
            "(\n"
            "    time: 70.0,\n"
            "    symbol: 110.0,\n"
            "    exchange: 130.0,\n"
            "    side: 0.1,\n"
            "    volume: -4.0,\n"
            "    prints: 0.0,\n"
            ")");
  for (Format f : {Format::Ron, Format::Yaml, Format::MessagePack}) {
    SCOPED_TRACE(static_cast<int>(f));
    EXPECT_EQ(round_trip(f, w), w);
  }
  // The density widths keep their own order: `symbol` before `exchange`.
  const std::string density = write(Format::Ron, DensityColumnWidthsState{});
  EXPECT_EQ(density.find("    time: 70.0,\n    symbol: 130.0,\n    exchange: 80.0,\n"), 2u);
}

TEST(ColumnOrders, ReadAsWrittenWithRepeatsAndGaps) {
  const std::vector<PrintsColumnId> order = {PrintsColumnId::Volume, PrintsColumnId::Volume};
  for (Format f : {Format::Ron, Format::Yaml, Format::MessagePack}) {
    SCOPED_TRACE(static_cast<int>(f));
    EXPECT_EQ(round_trip(f, order), order);
  }
  EXPECT_EQ(write(Format::Ron, std::vector<ColumnId>{}), "[]");
  EXPECT_FALSE(read_error<std::vector<ColumnId>>(Format::Ron, "[time]").empty());
  EXPECT_FALSE(read_error<std::vector<DensityColumnId>>(Format::Ron, "[Time, Width]").empty());
  EXPECT_EQ(read_ok<std::vector<DensityColumnId>>(Format::MessagePack, Mp().arr(1).uint(15)),
            std::vector<DensityColumnId>{DensityColumnId::PrevLifetime});
}

TEST(ColumnOrders, NormaliseDropsRepeatsAndAppendsTheMissingColumns) {
  using C = ColumnId;
  EXPECT_EQ(normalize_column_order(std::vector<C>{C::Symbol, C::Time, C::Symbol}),
            (std::vector<C>{C::Symbol, C::Time, C::Source, C::Exchange, C::Tags, C::Spread,
                            C::Volume, C::Pnl}));
  using P = PrintsColumnId;
  EXPECT_EQ(normalize_column_order(std::vector<P>{}), default_prints_column_order());
  EXPECT_EQ(default_prints_column_order(),
            (std::vector<P>{P::Time, P::Symbol, P::Exchange, P::Side, P::Volume}));
  const auto with_prints = normalize_column_order(std::vector<P>{P::Prints, P::Volume});
  EXPECT_EQ(with_prints,
            (std::vector<P>{P::Prints, P::Volume, P::Time, P::Symbol, P::Exchange, P::Side}));
  // The prints table never shows its `Prints` column, whatever the flag says.
  PrintsColumnVisibility all{true, true, true, true, true};
  EXPECT_EQ(shown_columns(with_prints, all),
            (std::vector<P>{P::Volume, P::Time, P::Symbol, P::Exchange, P::Side}));
  using D = DensityColumnId;
  const auto density = normalize_column_order(std::vector<D>{D::PrevLifetime});
  ASSERT_EQ(density.size(), 16u);
  EXPECT_EQ(density.front(), D::PrevLifetime);
  EXPECT_EQ((std::vector<D>(density.begin() + 1, density.begin() + 5)),
            (std::vector<D>{D::Time, D::Exchange, D::Symbol, D::Side}));
  EXPECT_EQ(normalize_column_order(std::vector<D>{}), default_density_column_order());
  EXPECT_EQ(default_activity_column_order().size(), 8u);
}

TEST(ColumnOrders, ShownColumnsFollowTheFlagsAndAlwaysTheSymbol) {
  using C = ColumnId;
  ColumnVisibility v{};
  v.time = false;
  v.source = false;
  v.exchange = true;
  v.tags = v.spread = v.volume = v.pnl = false;
  EXPECT_EQ(shown_columns(default_activity_column_order(), v),
            (std::vector<C>{C::Symbol, C::Exchange}));
}

TEST(ColumnOrders, MovingAColumnPutsItLeftOfTheTarget) {
  using C = ColumnId;
  const std::vector<C> start = default_activity_column_order();
  ColumnVisibility all{true, true, true, true, true, true, true};
  struct Case {
    const char* what;
    std::size_t from, to;
    bool moved;
    std::vector<C> head;  // the first columns afterwards
  };
  const Case cases[] = {
      {"right", 0, 3, true, {C::Source, C::Symbol, C::Time, C::Exchange, C::Tags}},
      {"left", 3, 1, true, {C::Time, C::Exchange, C::Source, C::Symbol, C::Tags}},
      {"onto itself", 2, 2, false, {C::Time, C::Source, C::Symbol, C::Exchange}},
      {"past the shown", 0, 8, false, {C::Time, C::Source, C::Symbol, C::Exchange}},
      {"rightmost onto leftmost", 7, 0, true, {C::Pnl, C::Time, C::Source}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<C> order = start;
    const auto shown = shown_columns(order, all);
    EXPECT_EQ(move_column(order, shown, c.from, c.to), c.moved);
    EXPECT_EQ(std::vector<C>(order.begin(), order.begin() + c.head.size()), c.head);
    EXPECT_EQ(order.size(), start.size());
  }
  // Onto the rightmost shown column: second from the right.
  std::vector<C> order = start;
  EXPECT_TRUE(move_column(order, shown_columns(order, all), 0, 7));
  EXPECT_EQ(order[6], C::Time);
  EXPECT_EQ(order[7], C::Pnl);

  // Hidden columns keep their places; positions count shown columns only.
  ColumnVisibility some = all;
  some.source = false;
  some.tags = false;
  order = start;
  const auto shown = shown_columns(order, some);  // Time Symbol Exchange Spread Volume Pnl
  EXPECT_TRUE(move_column(order, shown, 4, 1));   // Volume onto Symbol
  EXPECT_EQ(order, (std::vector<C>{C::Time, C::Source, C::Volume, C::Symbol, C::Exchange, C::Tags,
                                   C::Spread, C::Pnl}));
}

}  // namespace

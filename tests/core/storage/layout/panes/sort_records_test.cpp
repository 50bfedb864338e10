// The sort records of the screener's tables: both fields required, each column enum taking
// only its own names, by name or by index, and the record's own name in front in RON.
#include <gtest/gtest.h>

#include <string>

#include "core/storage/layout/panes/analysis.h"
#include "core/storage/layout/panes/sort.h"
#include "tests/core/storage/layout/panes/support.h"
#include "tests/core/records/msgpack_builder.h"

namespace {

using namespace layout_panes_test;
using namespace vantrell::core::storage::layout::panes;
using records_test::Mp;

// The RON read error of a sort record; empty when it reads.
template <class S>
std::string ron_error(const std::string& in) {
  return read_error<S>(Format::Ron, in);
}

TEST(SortRecords, WrittenAsTwoFieldsWithoutTheRecordName) {
  EXPECT_EQ(write(Format::Ron, DensitySort{DensitySortColumn::TouchCount, false}),
            "(\n    column: TouchCount,\n    descending: false,\n)");
  EXPECT_EQ(hex(write(Format::MessagePack, ScreenerSort{})),
            hex(Mp().map(2).str("column").str("Time").str("descending").boolean(true)));
  for (Format f : {Format::Ron, Format::Yaml, Format::MessagePack}) {
    SCOPED_TRACE(static_cast<int>(f));
    const PrintsSort p{PrintsSortColumn::Prints, false};
    EXPECT_EQ(round_trip(f, p), p);
    const ScreenerSort s{ScreenerSortColumn::ExchangeCount, true};
    EXPECT_EQ(round_trip(f, s), s);
  }
}

TEST(SortRecords, EachEnumTakesOnlyItsOwnNames) {
  // `Time` belongs to the screener, prints and density tables; `Volume` to the watchlist and
  // prints tables; the screener has `VolumePerMin` instead.
  EXPECT_TRUE(ron_error<ScreenerSort>("(column: Time, descending: true)").empty());
  EXPECT_TRUE(ron_error<PrintsSort>("(column: Time, descending: true)").empty());
  EXPECT_TRUE(ron_error<DensitySort>("(column: Time, descending: true)").empty());
  EXPECT_FALSE(ron_error<WatchlistSort>("(column: Time, descending: true)").empty());
  EXPECT_FALSE(ron_error<AnalysisSort>("(column: Time, descending: true)").empty());
  EXPECT_TRUE(ron_error<WatchlistSort>("(column: Volume, descending: true)").empty());
  EXPECT_TRUE(ron_error<PrintsSort>("(column: Volume, descending: true)").empty());
  EXPECT_EQ(ron_error<ScreenerSort>("(column: Volume, descending: true)"),
            "1:16: Unexpected variant named `Volume` in enum `SortColumn`, expected one of "
            "`Time`, `Symbol`, `VolumePerMin`, `TheoreticalPnl`, `Spread`, or `ExchangeCount` "
            "instead");
  EXPECT_EQ(read_error<PrintsSort>(Format::Yaml, "column: time\ndescending: true\n"),
            "column: unknown variant `time`, expected one of `Time`, `Symbol`, `Volume`, "
            "`Prints` at line 1 column 9");
  EXPECT_EQ(read_error<DensitySort>(
                Format::MessagePack,
                Mp().map(2).str("column").str("touchcount").str("descending").boolean(true)),
            "unknown variant `touchcount`, expected one of `Time`, `Symbol`, `InitialNotional`, "
            "`CurrentNotional`, `Eaten`, `Distance`, `Lifetime`, `TouchCount`");
}

TEST(SortRecords, MessagePackIndicesAndArrays) {
  EXPECT_EQ(read_ok<DensitySort>(Format::MessagePack, Mp().arr(2).uint(3).boolean(false)),
            (DensitySort{DensitySortColumn::CurrentNotional, false}));
  // Keys by position.
  EXPECT_EQ(read_ok<PrintsSort>(Format::MessagePack,
                                Mp().map(3).uint(1).boolean(false).uint(0).uint(2).uint(2).nil()),
            (PrintsSort{PrintsSortColumn::Volume, false}));
  struct Case {
    const char* what;
    std::string error;
    std::string expected;
  };
  const Case cases[] = {
      {"analysis index 2",
       read_error<AnalysisSort>(Format::MessagePack, Mp().arr(2).uint(2).boolean(true)),
       "invalid value: integer `2`, expected variant index 0 <= i < 2"},
      {"watchlist index 3",
       read_error<WatchlistSort>(Format::MessagePack, Mp().arr(2).uint(3).boolean(true)),
       "invalid value: integer `3`, expected variant index 0 <= i < 3"},
      {"screener index 6",
       read_error<ScreenerSort>(Format::MessagePack, Mp().arr(2).uint(6).boolean(true)),
       "invalid value: integer `6`, expected variant index 0 <= i < 6"},
      {"prints index 4",
       read_error<PrintsSort>(Format::MessagePack, Mp().arr(2).uint(4).boolean(true)),
       "invalid value: integer `4`, expected variant index 0 <= i < 4"},
      {"density index 8",
       read_error<DensitySort>(Format::MessagePack, Mp().arr(2).uint(8).boolean(true)),
       "invalid value: integer `8`, expected variant index 0 <= i < 8"},
      {"empty array", read_error<ScreenerSort>(Format::MessagePack, Mp().arr(0)),
       "invalid length 0, expected struct ScreenerSort with 2 elements"},
      {"one element", read_error<DensitySort>(Format::MessagePack, Mp().arr(1).uint(0)),
       "invalid length 1, expected struct DensitySort with 2 elements"},
      {"three elements",
       read_error<PrintsSort>(Format::MessagePack, Mp().arr(3).uint(0).boolean(true).nil()),
       "array had incorrect length, expected 2"},
      {"empty bytes", read_error<WatchlistSort>(Format::MessagePack, Mp().bin("")),
       "invalid length 0, expected struct WatchlistSort with 2 elements"},
      {"empty map", read_error<PrintsSort>(Format::MessagePack, Mp().map(0)),
       "missing field `column`"},
      {"no direction",
       read_error<DensitySort>(Format::MessagePack, Mp().map(1).str("column").str("Eaten")),
       "missing field `descending`"},
      {"direction twice",
       read_error<ScreenerSort>(Format::MessagePack, Mp().map(3)
                                                         .str("descending")
                                                         .boolean(true)
                                                         .str("column")
                                                         .str("Spread")
                                                         .str("descending")
                                                         .boolean(true)),
       "duplicate field `descending`"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.error, c.expected);
  }
  // A byte string with content fails on its first byte: an integer is no column.
  EXPECT_FALSE(read_error<DensitySort>(Format::MessagePack, Mp().bin("\x01\x01")).empty());
}

TEST(SortRecords, RonTakesTheRecordsOwnNameOnly) {
  EXPECT_EQ(read_ok<PrintsSort>(Format::Ron, "PrintsSort(column: Symbol, descending: false)"),
            (PrintsSort{PrintsSortColumn::Symbol, false}));
  EXPECT_FALSE(ron_error<PrintsSort>("ScreenerSort(column: Symbol, descending: false)").empty());
  EXPECT_EQ(read_ok<DensitySort>(Format::Ron, "(column: Lifetime,descending:true,extra:(a:[1]))"),
            (DensitySort{DensitySortColumn::Lifetime, true}));
}

}  // namespace

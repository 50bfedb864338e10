// The analysis and financial-results pane records: every field defaulted, the account
// selection as an ordered set that keeps empty and absent apart, the sort's required fields
// and the enums' own spellings.
#include <gtest/gtest.h>

#include <boost/describe/class.hpp>

#include "core/storage/layout/panes/analysis.h"
#include "tests/core/storage/layout/panes/support.h"
#include "tests/core/records/msgpack_builder.h"

namespace analysis_pane_test {

// A holder of one pane record, as a pane leaf holds it.
struct Holder {
  vantrell::core::storage::layout::panes::AnalysisPane content;
  friend bool operator==(const Holder&, const Holder&) = default;
};
BOOST_DESCRIBE_STRUCT(Holder, (), (content))
inline void serde_record(vantrell::serde::RecordBuilder<Holder>& r) {
  r.name("Holder");
}

}  // namespace analysis_pane_test

namespace {

using namespace layout_panes_test;
using namespace vantrell::core::storage::layout::panes;
using analysis_pane_test::Holder;
using records_test::Mp;
using vantrell::core::market::Exchange;
using vantrell::core::market::ExchangeName;
using vantrell::core::market::MarketType;

TEST(AnalysisPaneRecord, AnEmptyRecordIsTheDefaultInEveryForm) {
  const AnalysisPane d;
  EXPECT_EQ(d.period, AnalysisPeriod::Day7);
  EXPECT_EQ(d.view_mode, ViewMode::Trades);
  EXPECT_EQ(d.bottom_tab, AnalysisBottomTab::Positions);
  EXPECT_FALSE(d.selected_accounts || d.sort || d.hide_amounts);
  EXPECT_EQ(read_ok<AnalysisPane>(Format::Ron, "()"), d);
  EXPECT_EQ(read_ok<AnalysisPane>(Format::Yaml, "{}"), d);
  EXPECT_EQ(read_ok<AnalysisPane>(Format::MessagePack, Mp().map(0)), d);
  EXPECT_EQ(read_ok<AnalysisPane>(Format::MessagePack, Mp().arr(0)), d);
  EXPECT_EQ(read_ok<AnalysisPane>(Format::MessagePack, Mp().bin("")), d);
  EXPECT_EQ(read_ok<FinResPane>(Format::Ron, "FinResPane()").active_tab, FinResTab::Finres);
  EXPECT_EQ(read_ok<FinResPane>(Format::MessagePack, Mp().arr(0)).active_tab, FinResTab::Finres);
  // YAML: nothing after the key is the default record; null is no record.
  EXPECT_EQ(read_ok<Holder>(Format::Yaml, "content:\n").content, d);
  EXPECT_FALSE(read_error<Holder>(Format::Yaml, "content: null\n").empty());
  EXPECT_EQ(write(Format::Ron, d),
            "(\n"
            "    period: Day7,\n"
            "    view_mode: Trades,\n"
            "    selected_accounts: None,\n"
            "    sort: None,\n"
            "    bottom_tab: Positions,\n"
            "    hide_amounts: false,\n"
            ")");
}

TEST(AnalysisPaneRecord, MessagePackBytesOfTheExample) {
  AnalysisPane a;
  a.sort = AnalysisSort{AnalysisSortColumn::Pnl, true};
  Mp expected;
  expected.map(6).str("period").str("Day7").str("view_mode").str("Trades");
  expected.str("selected_accounts").nil().str("sort").map(2).str("column").str("Pnl");
  expected.str("descending").boolean(true).str("bottom_tab").str("Positions");
  expected.str("hide_amounts").boolean(false);
  EXPECT_EQ(hex(write(Format::MessagePack, a)), hex(expected));
  EXPECT_EQ(hex(write(Format::MessagePack, FinResPane{FinResTab::Statistics})),
            hex(Mp().map(1).str("active_tab").str("Statistics")));
}

TEST(AnalysisPaneRecord, SelectionIsAnOrderedSetAndEmptyIsNotAbsent) {
  auto p = read_ok<AnalysisPane>(
      Format::Ron,
      "(selected_accounts: Some([((name: Bybit, market_type: Spot), \"b\"), "
      "((name: Binance, market_type: Futures), \"a\"), ((name: Binance, market_type: Spot), "
      "\"ab\"), ((name: Binance, market_type: Spot), \"a\"), ((name: Binance, market_type: "
      "Spot), \"a\")]))");
  ASSERT_TRUE(p.selected_accounts);
  const std::vector<AccountEntry> order(p.selected_accounts->begin(), p.selected_accounts->end());
  const std::vector<AccountEntry> expected = {
      {{ExchangeName::Binance, MarketType::Spot}, "a"},
      {{ExchangeName::Binance, MarketType::Spot}, "ab"},
      {{ExchangeName::Binance, MarketType::Futures}, "a"},
      {{ExchangeName::Bybit, MarketType::Spot}, "b"},
  };
  EXPECT_EQ(order, expected);

  AnalysisPane empty;
  empty.selected_accounts.emplace();
  EXPECT_NE(write(Format::Ron, empty).find("selected_accounts: Some([]),"), std::string::npos);
  for (Format f : {Format::Ron, Format::Yaml, Format::MessagePack}) {
    SCOPED_TRACE(static_cast<int>(f));
    EXPECT_EQ(round_trip(f, empty), empty);
    EXPECT_EQ(round_trip(f, p), p);
  }
  const std::string bytes = write(Format::MessagePack, p);
  // An entry is a two-element array holding the exchange map and the text.
  EXPECT_NE(bytes.find("\x94\x92\x82"), std::string::npos);
  EXPECT_NE(write(Format::MessagePack, empty).find("\xb1selected_accounts\x90"), std::string::npos);

  EXPECT_EQ(read_error<AnalysisPane>(Format::MessagePack, Mp().map(1)
                                                              .str("selected_accounts")
                                                              .arr(1)
                                                              .arr(1)
                                                              .map(2)
                                                              .str("name")
                                                              .str("Okx")
                                                              .str("market_type")
                                                              .str("Spot")),
            "invalid length 1, expected a tuple of size 2");
}

TEST(AnalysisPaneRecord, SortNeedsBothFields) {
  EXPECT_FALSE(read_ok<AnalysisPane>(Format::Ron, "(sort: None)").sort);
  EXPECT_EQ(read_error<AnalysisPane>(Format::Yaml, "sort: {}\n"),
            "sort: missing field `column` at line 1 column 7");
  EXPECT_EQ(read_error<AnalysisPane>(Format::MessagePack,
                                     Mp().map(1).str("sort").map(1).str("column").str("Total")),
            "missing field `descending`");
  EXPECT_EQ(read_error<AnalysisSort>(Format::MessagePack, Mp().arr(1).str("Pnl")),
            "invalid length 1, expected struct AnalysisSort with 2 elements");
  EXPECT_EQ(read_ok<AnalysisSort>(Format::Ron, "AnalysisSort(column: Total, descending: false)"),
            (AnalysisSort{AnalysisSortColumn::Total, false}));
  EXPECT_FALSE(read_error<AnalysisSort>(Format::Ron,
                                        "WatchlistSort(column: Total, descending: "
                                        "false)")
                   .empty());
  EXPECT_EQ(read_ok<AnalysisSort>(Format::Ron, "(descending: true, extra: [(a: 1)], column: Pnl)"),
            (AnalysisSort{AnalysisSortColumn::Pnl, true}));
}

TEST(AnalysisPaneRecord, EnumsTakeOnlyTheirOwnNames) {
  EXPECT_EQ(read_error<AnalysisPane>(Format::Yaml, "bottom_tab: Finres\n"),
            "bottom_tab: unknown variant `Finres`, expected one of `FinRes`, `Positions`, "
            "`Orders`, `Trades` at line 1 column 13");
  EXPECT_EQ(read_error<FinResPane>(Format::Yaml, "active_tab: FinRes\n"),
            "active_tab: unknown variant `FinRes`, expected one of `Finres`, `Positions`, "
            "`Orders`, `Trades`, `Statistics` at line 1 column 13");
  EXPECT_EQ(
      read_error<AnalysisPane>(Format::MessagePack, Mp().map(1).str("view_mode").str("Statistics")),
      "unknown variant `Statistics`, expected `Trades` or `Balance`");
  EXPECT_EQ(read_ok<AnalysisPane>(Format::MessagePack, Mp().map(1).str("period").uint(3)).period,
            AnalysisPeriod::Day90);
  EXPECT_EQ(read_error<AnalysisPane>(Format::MessagePack, Mp().map(1).str("period").uint(4)),
            "invalid value: integer `4`, expected variant index 0 <= i < 4");
  EXPECT_EQ(read_error<AnalysisSort>(Format::Ron, "(column: Day1, descending: true)"),
            "1:14: Unexpected variant named `Day1` in enum `AnalysisSortColumn`, expected either "
            "`Pnl` or `Total` instead");
}

TEST(AnalysisPaneRecord, MessagePackKeysAndArrays) {
  auto p = read_ok<AnalysisPane>(Format::MessagePack,
                                 Mp().map(2).uint(5).boolean(true).uint(6).arr(1).uint(1));
  EXPECT_TRUE(p.hide_amounts);
  EXPECT_EQ(p.period, AnalysisPeriod::Day7);
  EXPECT_EQ(read_ok<AnalysisPane>(Format::MessagePack, Mp().arr(1).str("Day30")).period,
            AnalysisPeriod::Day30);
  Mp seven;
  seven.arr(7).str("Day1").str("Trades").nil().nil().str("Orders").boolean(false).nil();
  EXPECT_FALSE(read_error<AnalysisPane>(Format::MessagePack, seven).empty());
  EXPECT_FALSE(read_error<AnalysisPane>(Format::MessagePack, Mp().bin("\x01")).empty());
}

}  // namespace

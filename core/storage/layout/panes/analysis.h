#pragma once
// The stored view choices of the analysis pane and of the financial-results pane. Every field
// may be missing (it takes its default), so `()` is a whole record.
//
//   Analysis((
//       period: Day7,
//       view_mode: Trades,
//       selected_accounts: Some([((name: Binance, market_type: Spot), "main")]),
//       sort: Some((column: Pnl, descending: true)),
//       bottom_tab: Positions,
//       hide_amounts: false,
//   ))
//   FinRes((active_tab: Statistics))
#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "base/serde/record.h"
#include "core/market/exchange.h"
#include "core/storage/settings/panes/variant_names.h"

namespace vantrell::core::storage::layout::panes {

enum class AnalysisPeriod : std::uint8_t { Day1, Day7, Day30, Day90 };
BOOST_DESCRIBE_ENUM(AnalysisPeriod, Day1, Day7, Day30, Day90)
inline void serde_record(serde::EnumBuilder<AnalysisPeriod>& e) {
  e.name("AnalysisPeriod");
}

enum class ViewMode : std::uint8_t { Trades, Balance };
BOOST_DESCRIBE_ENUM(ViewMode, Trades, Balance)
inline void serde_record(serde::EnumBuilder<ViewMode>& e) {
  e.name("ViewMode");
}

// "FinRes" with a capital R, unlike the financial-results pane's `Finres` tab.
enum class AnalysisBottomTab : std::uint8_t { FinRes, Positions, Orders, Trades };
BOOST_DESCRIBE_ENUM(AnalysisBottomTab, FinRes, Positions, Orders, Trades)
inline void serde_record(serde::EnumBuilder<AnalysisBottomTab>& e) {
  e.name("AnalysisBottomTab");
}

enum class AnalysisSortColumn : std::uint8_t { Pnl, Total };
BOOST_DESCRIBE_ENUM(AnalysisSortColumn, Pnl, Total)
inline void serde_record(serde::EnumBuilder<AnalysisSortColumn>& e) {
  e.name("AnalysisSortColumn");
}

// Both fields are required inside a present sort.
struct AnalysisSort {
  AnalysisSortColumn column = AnalysisSortColumn::Pnl;
  bool descending = false;
  friend bool operator==(const AnalysisSort&, const AnalysisSort&) = default;
};
BOOST_DESCRIBE_STRUCT(AnalysisSort, (), (column, descending))
inline void serde_record(serde::RecordBuilder<AnalysisSort>& r) {
  r.name("AnalysisSort");
}

// One account of the selection: its exchange and the account's text on it. The set orders
// entries by exchange name, market type, then the text byte by byte.
using AccountEntry = std::pair<market::Exchange, std::string>;
using AccountSelection = std::set<AccountEntry>;

struct AnalysisPane {
  AnalysisPeriod period = AnalysisPeriod::Day7;
  ViewMode view_mode = ViewMode::Trades;
  // No selection stored and an empty selection are two different values.
  std::optional<AccountSelection> selected_accounts;
  std::optional<AnalysisSort> sort;
  AnalysisBottomTab bottom_tab = AnalysisBottomTab::Positions;
  bool hide_amounts = false;
  friend bool operator==(const AnalysisPane&, const AnalysisPane&) = default;
};
BOOST_DESCRIBE_STRUCT(AnalysisPane, (),
                      (period, view_mode, selected_accounts, sort, bottom_tab, hide_amounts))
inline void serde_record(serde::RecordBuilder<AnalysisPane>& r) {
  r.name("AnalysisPane").all_defaulted();
}

using settings::panes::FinResTab;

struct FinResPane {
  FinResTab active_tab = FinResTab::Finres;
  friend bool operator==(const FinResPane&, const FinResPane&) = default;
};
BOOST_DESCRIBE_STRUCT(FinResPane, (), (active_tab))
inline void serde_record(serde::RecordBuilder<FinResPane>& r) {
  r.name("FinResPane").all_defaulted();
}

}  // namespace vantrell::core::storage::layout::panes

#pragma once
// The brash filters bundle file (RON, offered on export as "vantrell-brash-filters.ron") and
// its import.
#include <cstdint>
#include <expected>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/serde/record.h"
#include "core/market/exchange.h"
#include "core/market/symbol.h"
#include "core/market/time_frame.h"
#include "core/records/screener_marks.h"

namespace vantrell::core::records {

inline constexpr std::uint32_t kBrashFiltersVersion = 1;
inline constexpr std::string_view kBrashFiltersFileName = "vantrell-brash-filters.ron";

enum class ColumnId { Time, Source, Symbol, Exchange, Tags, Spread, Volume, Pnl };
BOOST_DESCRIBE_ENUM(ColumnId, Time, Source, Symbol, Exchange, Tags, Spread, Volume, Pnl)
inline void serde_record(serde::EnumBuilder<ColumnId>& e) {
  e.name("ColumnId");
}

struct ColumnVisibility {
  bool time = true, source = false, exchange = true, tags = false, spread = false, volume = false,
       pnl = false;
  friend bool operator==(const ColumnVisibility&, const ColumnVisibility&) = default;
};
BOOST_DESCRIBE_STRUCT(ColumnVisibility, (), (time, source, exchange, tags, spread, volume, pnl))
inline void serde_record(serde::RecordBuilder<ColumnVisibility>& r) {
  r.name("ColumnVisibility");
  r.field(&ColumnVisibility::time).defaulted(true);
}

struct ColumnWidthsState {
  float time = 70, source = 56, symbol = 130, exchange = 360, tags = 130, spread = 70, volume = 90,
        pnl = 90;
  friend bool operator==(const ColumnWidthsState&, const ColumnWidthsState&) = default;
};
BOOST_DESCRIBE_STRUCT(ColumnWidthsState, (),
                      (time, source, symbol, exchange, tags, spread, volume, pnl))
inline void serde_record(serde::RecordBuilder<ColumnWidthsState>& r) {
  r.name("ColumnWidthsState");
  r.field(&ColumnWidthsState::time).defaulted(70.0f);
  r.field(&ColumnWidthsState::source).defaulted(56.0f);
  r.field(&ColumnWidthsState::symbol).defaulted(130.0f);
  r.field(&ColumnWidthsState::exchange).defaulted(360.0f);
  r.field(&ColumnWidthsState::tags).defaulted(130.0f);
  r.field(&ColumnWidthsState::spread).defaulted(70.0f);
  r.field(&ColumnWidthsState::volume).defaulted(90.0f);
  r.field(&ColumnWidthsState::pnl).defaulted(90.0f);
}

// An exchange and market written as a tuple: (Okx, Spot).
using ExchangeKey = std::pair<market::ExchangeName, market::MarketType>;

inline std::vector<ColumnId> all_column_ids() {
  return {ColumnId::Time, ColumnId::Source, ColumnId::Symbol, ColumnId::Exchange,
          ColumnId::Tags, ColumnId::Spread, ColumnId::Volume, ColumnId::Pnl};
}

struct BrashFiltersSnapshot {
  std::set<ExchangeKey> exchanges;
  std::vector<std::pair<ExchangeKey, FilterMark>> exchange_marks;
  std::vector<std::pair<ActivityTag, FilterMark>> tag_marks;
  std::string min_spread, max_spread, min_volume, max_volume, min_pnl, max_pnl;
  ColumnVisibility columns;
  std::vector<ColumnId> column_order = all_column_ids();
  ColumnWidthsState column_widths;
  std::set<std::string> favorites;
  std::vector<std::string> blacklist;
  bool hide_blacklist = false;
  bool hide_usdt = false;
  friend bool operator==(const BrashFiltersSnapshot&, const BrashFiltersSnapshot&) = default;
};
BOOST_DESCRIBE_STRUCT(BrashFiltersSnapshot, (),
                      (exchanges, exchange_marks, tag_marks, min_spread, max_spread, min_volume,
                       max_volume, min_pnl, max_pnl, columns, column_order, column_widths,
                       favorites, blacklist, hide_blacklist, hide_usdt))
inline void serde_record(serde::RecordBuilder<BrashFiltersSnapshot>& r) {
  r.name("BrashFiltersSnapshot").all_defaulted();
  r.field(&BrashFiltersSnapshot::column_order).defaulted_with(&all_column_ids);
}

struct BrashFiltersBundle {
  std::uint32_t version = kBrashFiltersVersion;
  BrashFiltersSnapshot filters;
  friend bool operator==(const BrashFiltersBundle&, const BrashFiltersBundle&) = default;
};
BOOST_DESCRIBE_STRUCT(BrashFiltersBundle, (), (version, filters))
inline void serde_record(serde::RecordBuilder<BrashFiltersBundle>& r) {
  r.name("BrashFiltersBundle");
}

// Reads a bundle text (RON) and applies the version rule: the snapshot, or the error text
// (the RON reader's, or "unsupported brash filters version 3 (max 1)").
std::expected<BrashFiltersSnapshot, std::string> read_brash_filters(std::string_view text);

// The reading step of the filter-file imports: the whole file as UTF-8 text. A file that
// cannot be read, or is not UTF-8, gives the file system's error text.
std::expected<std::string, std::string> read_filter_file_text(const std::filesystem::path& path);

// The import's reading step: the whole file as UTF-8 text, then read_brash_filters. A file
// that cannot be read, or is not UTF-8, gives the file system's error text.
std::expected<BrashFiltersSnapshot, std::string> import_brash_filters_file(
    const std::filesystem::path& path);

// The export's text: the bundle with version 1, as one line of compact RON.
std::string write_brash_filters(const BrashFiltersSnapshot& filters);

}  // namespace vantrell::core::records

#pragma once
// The screener's filter bundles: a copy of one table's filter settings stamped with a format
// version, exported to a file as one line of compact RON and imported back. The brash and
// prints bundles exist only in those files; the density bundle is also the content of
// "state/screener.ron", the density settings a new screener pane starts from.
//
//   (version:1,filters:(exchanges:[],exchange_marks:[],min_volume:"",time_window:All,...))
//
// The import takes versions 0 and 1 and refuses a later one ("unsupported prints filters
// version 2 (max 1)"); a loaded state file takes any version.
#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/serde/record.h"
#include "core/storage/layout/screener/screener_pane.h"
#include "core/records/brash_filters.h"
#include "core/storage/ui_state/screener_defaults.h"

namespace vantrell::core::storage::layout::screener {

inline constexpr std::uint32_t kFiltersBundleVersion = 1;

using BrashFiltersSnapshot = core::records::BrashFiltersSnapshot;
using BrashFiltersBundle = core::records::BrashFiltersBundle;
using DensityFiltersBundle = core::storage::ui_state::DensityFiltersBundle;
using ScreenerDefaults = core::storage::ui_state::ScreenerDefaults;

// The prints table's filters and columns; each field mirrors a `prints_` field of the pane
// and takes that field's default when absent.
struct PrintsFiltersSnapshot {
  std::set<ExchangeKey> exchanges;
  std::vector<std::pair<ExchangeKey, FilterMark>> exchange_marks;
  std::string min_volume;
  PrintsTimeWindow time_window = PrintsTimeWindow::All;
  PrintsSort sort;
  PrintsColumnVisibility columns;
  std::vector<PrintsColumnId> column_order = default_prints_column_order();
  PrintsColumnWidthsState column_widths;
  std::set<PrintsInstrumentKey> favorites;
  std::vector<PrintsInstrumentKey> blacklist;
  bool hide_blacklist = false;
  bool hide_usdt = false;
  friend bool operator==(const PrintsFiltersSnapshot&, const PrintsFiltersSnapshot&) = default;
};
BOOST_DESCRIBE_STRUCT(PrintsFiltersSnapshot, (),
                      (exchanges, exchange_marks, min_volume, time_window, sort, columns,
                       column_order, column_widths, favorites, blacklist, hide_blacklist,
                       hide_usdt))
inline void serde_record(serde::RecordBuilder<PrintsFiltersSnapshot>& r) {
  r.name("PrintsFiltersSnapshot").all_defaulted();
  r.field(&PrintsFiltersSnapshot::column_order).defaulted_with(&default_prints_column_order);
}

struct PrintsFiltersBundle {
  std::uint32_t version = kFiltersBundleVersion;
  PrintsFiltersSnapshot filters;
  friend bool operator==(const PrintsFiltersBundle&, const PrintsFiltersBundle&) = default;
};
BOOST_DESCRIBE_STRUCT(PrintsFiltersBundle, (), (version, filters))
inline void serde_record(serde::RecordBuilder<PrintsFiltersBundle>& r) {
  r.name("PrintsFiltersBundle");
}

// The three tables' bundles and their file dialogs.
enum class FilterSection { Brash, Prints, Density };
struct BundleDialog {
  std::string_view file_name;  // proposed by the save dialog
  std::string_view filter_name;
  std::string_view extension;
};
BundleDialog bundle_dialog(FilterSection section);

// The help texts of the filter panels' export and import.
inline constexpr std::string_view kDensityFiltersHelp =
    "Export saves all density filter settings — Common, Individual, Blacklist, exchange "
    "visibility, favorites — to a .ron file. Import fully replaces the current filters with the "
    "file contents.";
inline constexpr std::string_view kPrintsFiltersHelp =
    "Export saves the prints filters (exchanges, min volume, time window, sorting) and column "
    "settings (visibility, order, widths) to a .ron file. Import fully replaces the current "
    "settings with the file contents.";

// A table's settings taken from a pane, and put back into one (the import replaces them).
BrashFiltersSnapshot brash_snapshot(const ScreenerPane& pane);
void apply_brash(ScreenerPane& pane, const BrashFiltersSnapshot& snapshot);
PrintsFiltersSnapshot prints_snapshot(const ScreenerPane& pane);
void apply_prints(ScreenerPane& pane, const PrintsFiltersSnapshot& snapshot);
// Version 1, the density filters, columns, order and widths, and `density_hide_usdt`.
DensityFiltersBundle density_bundle(const ScreenerPane& pane);
void apply_density(ScreenerPane& pane, const DensityFiltersBundle& bundle);

// The export's file text for a pane's table (compact RON), or the writer's error text.
std::expected<std::string, std::string> export_filters(FilterSection section,
                                                       const ScreenerPane& pane);

// An imported text: one bundle, then only blanks and comments; the version checked. The
// reader's error text, or the version message.
std::expected<PrintsFiltersSnapshot, std::string> read_prints_filters(std::string_view text);
std::expected<DensityFiltersBundle, std::string> read_density_filters(std::string_view text);
// The same from a file, which must be UTF-8 text.
std::expected<PrintsFiltersSnapshot, std::string> import_prints_filters_file(
    const std::filesystem::path& path);
std::expected<DensityFiltersBundle, std::string> import_density_filters_file(
    const std::filesystem::path& path);

// A new screener pane: the stored density defaults when there are some, else the density
// table's own defaults (every column in declared order).
ScreenerPane new_screener_pane(const ScreenerDefaults& defaults);
// The defaults to store after the screener replaced them with this pane's density settings.
ScreenerDefaults screener_defaults_from(const ScreenerPane& pane);

}  // namespace vantrell::core::storage::layout::screener

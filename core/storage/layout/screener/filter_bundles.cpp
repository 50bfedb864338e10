#include "core/storage/layout/screener/filter_bundles.h"

#include <fmt/format.h>

#include "base/serde/content.h"
#include "base/serde/ron/ron_compact.h"
#include "base/serde/serde.h"

namespace vantrell::core::storage::layout::screener {

namespace {

template <class T>
std::expected<std::string, std::string> compact(const T& value) {
  auto text = to_ron_compact(value);
  if (!text) return std::unexpected(text.error().to_string());
  return std::move(*text);
}

}  // namespace

BundleDialog bundle_dialog(FilterSection section) {
  switch (section) {
    case FilterSection::Brash:
      return {"vantrell-brash-filters.ron", "Brash filters (RON)", "ron"};
    case FilterSection::Prints:
      return {"vantrell-prints-filters.ron", "Prints filters (RON)", "ron"};
    case FilterSection::Density:
      break;
  }
  return {"vantrell-density-filters.ron", "Density filters (RON)", "ron"};
}

BrashFiltersSnapshot brash_snapshot(const ScreenerPane& p) {
  return {p.brash_exchanges,
          p.brash_exchange_marks,
          p.brash_tag_marks,
          p.min_spread,
          p.max_spread,
          p.min_volume,
          p.max_volume,
          p.min_pnl,
          p.max_pnl,
          p.columns,
          p.column_order,
          p.column_widths,
          p.brash_favorites,
          p.brash_blacklist,
          p.brash_hide_blacklist,
          p.brash_hide_usdt};
}

void apply_brash(ScreenerPane& p, const BrashFiltersSnapshot& s) {
  p.brash_exchanges = s.exchanges;
  p.brash_exchange_marks = s.exchange_marks;
  p.brash_tag_marks = s.tag_marks;
  p.min_spread = s.min_spread;
  p.max_spread = s.max_spread;
  p.min_volume = s.min_volume;
  p.max_volume = s.max_volume;
  p.min_pnl = s.min_pnl;
  p.max_pnl = s.max_pnl;
  p.columns = s.columns;
  p.column_order = s.column_order;
  p.column_widths = s.column_widths;
  p.brash_favorites = s.favorites;
  p.brash_blacklist = s.blacklist;
  p.brash_hide_blacklist = s.hide_blacklist;
  p.brash_hide_usdt = s.hide_usdt;
}

PrintsFiltersSnapshot prints_snapshot(const ScreenerPane& p) {
  return {p.prints_exchanges,    p.prints_exchange_marks, p.prints_min_volume,
          p.prints_time_window,  p.prints_sort,           p.prints_columns,
          p.prints_column_order, p.prints_column_widths,  p.prints_favorites,
          p.prints_blacklist,    p.prints_hide_blacklist, p.prints_hide_usdt};
}

void apply_prints(ScreenerPane& p, const PrintsFiltersSnapshot& s) {
  p.prints_exchanges = s.exchanges;
  p.prints_exchange_marks = s.exchange_marks;
  p.prints_min_volume = s.min_volume;
  p.prints_time_window = s.time_window;
  p.prints_sort = s.sort;
  p.prints_columns = s.columns;
  p.prints_column_order = s.column_order;
  p.prints_column_widths = s.column_widths;
  p.prints_favorites = s.favorites;
  p.prints_blacklist = s.blacklist;
  p.prints_hide_blacklist = s.hide_blacklist;
  p.prints_hide_usdt = s.hide_usdt;
}

DensityFiltersBundle density_bundle(const ScreenerPane& p) {
  DensityFiltersBundle b;
  b.version = kFiltersBundleVersion;
  b.filters = p.density.filters;
  b.columns = p.density.columns;
  b.column_order = p.density.column_order;
  b.column_widths = p.density.column_widths;
  b.hide_usdt = p.density_hide_usdt;
  return b;
}

void apply_density(ScreenerPane& p, const DensityFiltersBundle& b) {
  p.density.filters = b.filters;
  p.density.columns = b.columns;
  p.density.column_order = b.column_order;
  p.density.column_widths = b.column_widths;
  p.density_hide_usdt = b.hide_usdt;
}

std::expected<std::string, std::string> export_filters(FilterSection section,
                                                       const ScreenerPane& pane) {
  switch (section) {
    case FilterSection::Brash:
      return compact(BrashFiltersBundle{kFiltersBundleVersion, brash_snapshot(pane)});
    case FilterSection::Prints:
      return compact(PrintsFiltersBundle{kFiltersBundleVersion, prints_snapshot(pane)});
    case FilterSection::Density:
      break;
  }
  return compact(density_bundle(pane));
}

std::expected<PrintsFiltersSnapshot, std::string> read_prints_filters(std::string_view text) {
  auto bundle = from_bytes<PrintsFiltersBundle>(Format::Ron, text);
  if (!bundle) return std::unexpected(bundle.error().to_string());
  if (bundle->version > kFiltersBundleVersion) {
    return std::unexpected(fmt::format("unsupported prints filters version {} (max {})",
                                       bundle->version, kFiltersBundleVersion));
  }
  return std::move(bundle->filters);
}

std::expected<DensityFiltersBundle, std::string> read_density_filters(std::string_view text) {
  auto bundle = from_bytes<DensityFiltersBundle>(Format::Ron, text);
  if (!bundle) return std::unexpected(bundle.error().to_string());
  if (bundle->version > kFiltersBundleVersion) {
    return std::unexpected(fmt::format("unsupported density filters version {} (max {})",
                                       bundle->version, kFiltersBundleVersion));
  }
  return std::move(*bundle);
}

std::expected<PrintsFiltersSnapshot, std::string> import_prints_filters_file(
    const std::filesystem::path& path) {
  auto text = records::read_filter_file_text(path);
  if (!text) return std::unexpected(text.error());
  return read_prints_filters(*text);
}

std::expected<DensityFiltersBundle, std::string> import_density_filters_file(
    const std::filesystem::path& path) {
  auto text = records::read_filter_file_text(path);
  if (!text) return std::unexpected(text.error());
  return read_density_filters(*text);
}

ScreenerPane new_screener_pane(const ScreenerDefaults& defaults) {
  ScreenerPane pane;
  pane.density = new_density_pane();
  if (defaults.density) apply_density(pane, *defaults.density);
  return pane;
}

ScreenerDefaults screener_defaults_from(const ScreenerPane& pane) {
  return ScreenerDefaults{density_bundle(pane)};
}

}  // namespace vantrell::core::storage::layout::screener

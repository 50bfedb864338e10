// The screener's filter bundles: export text, import with its version rule, the pane's
// settings taken and replaced, and a new pane's density defaults.
#include "core/storage/layout/screener/filter_bundles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "base/serde/serde.h"
#include "tests/core/records/msgpack_builder.h"

namespace vantrell::core::storage::layout::screener {
namespace {

using market::ExchangeName;
using market::MarketType;

bool has(const std::string& text, std::string_view part) {
  return text.find(part) != std::string::npos;
}

ScreenerPane busy_pane() {
  ScreenerPane p;
  p.brash_exchanges = {{ExchangeName::Okx, MarketType::Spot}};
  p.min_spread = "0,5";
  p.brash_hide_usdt = true;
  p.prints_min_volume = "10 000";
  p.prints_time_window = PrintsTimeWindow::H1;
  p.prints_blacklist = {{"A", ExchangeName::Gate, Market::Futures}};
  p.prints_column_order = {PrintsColumnId::Prints};
  p.density.filters.individual["BTC"].all.spot.min_initial = "5 000";
  p.density.column_order = {DensityColumnId::Symbol};
  p.density.columns.eaten = true;
  p.density_hide_usdt = true;
  return p;
}

TEST(FilterBundles, ExportIsOneLineOfCompactRonThatImportsBack) {
  const ScreenerPane p = busy_pane();
  for (FilterSection section :
       {FilterSection::Brash, FilterSection::Prints, FilterSection::Density}) {
    const std::string text = export_filters(section, p).value();
    EXPECT_TRUE(text.starts_with("(version:1,filters:(")) << text;
    EXPECT_FALSE(has(text, "\n"));
    EXPECT_FALSE(has(text, ": "));
    EXPECT_FALSE(has(text, ",)"));
    EXPECT_FALSE(has(text, "Bundle(")) << text;
    ScreenerPane back;
    switch (section) {
      case FilterSection::Brash:
        apply_brash(back, core::records::read_brash_filters(text).value());
        EXPECT_EQ(brash_snapshot(back), brash_snapshot(p));
        break;
      case FilterSection::Prints:
        apply_prints(back, read_prints_filters(text + "\n// saved\n").value());
        EXPECT_EQ(prints_snapshot(back), prints_snapshot(p));
        break;
      case FilterSection::Density:
        apply_density(back, read_density_filters(text).value());
        EXPECT_EQ(density_bundle(back), density_bundle(p));
        EXPECT_TRUE(back.density_hide_usdt);
        break;
    }
  }
  EXPECT_EQ(bundle_dialog(FilterSection::Prints).file_name, "vantrell-prints-filters.ron");
  EXPECT_EQ(bundle_dialog(FilterSection::Density).filter_name, "Density filters (RON)");
}

TEST(FilterBundles, ImportRules) {
  struct Case {
    std::string text;
    std::string_view error;  // empty: imports
  };
  const Case prints[] = {
      {"(version: 0, filters: ())", ""},
      {"PrintsFiltersBundle(version: 1, filters: PrintsFiltersSnapshot())", ""},
      {"(version: 2, filters: ())", "unsupported prints filters version 2 (max 1)"},
      {"(filters: ())", "version"},
      {"(version: 1)", "filters"},
      {"(version: 1, filters: ()) x", "1:27"},
      {"BrashFiltersBundle(version: 1, filters: ())", "BrashFiltersBundle"},
  };
  for (const Case& c : prints) {
    auto r = read_prints_filters(c.text);
    if (c.error.empty()) {
      ASSERT_TRUE(r) << c.text << " -> " << r.error();
      EXPECT_EQ(*r, PrintsFiltersSnapshot{});
      EXPECT_EQ(r->column_order.size(), 5u);
    } else {
      ASSERT_FALSE(r) << c.text;
      EXPECT_TRUE(has(r.error(), c.error)) << c.text << " -> " << r.error();
    }
  }

  auto seven = read_density_filters("(version: 7, filters: ())");
  ASSERT_FALSE(seven);
  EXPECT_EQ(seven.error(), "unsupported density filters version 7 (max 1)");
  auto zero = read_density_filters("(version: 0, filters: (), later: [1])");
  ASSERT_TRUE(zero) << zero.error();
  EXPECT_EQ(zero->column_order.size(), 16u);
  EXPECT_EQ(zero->filters, DensityFilters{});
  EXPECT_TRUE(has(read_density_filters("(version: 1)").error(), "filters"));

  // From a file: UTF-8 text only; a missing file gives the system's error.
  const auto dir = std::filesystem::temp_directory_path() / "vantrell-filter-bundles-test";
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "good.ron") << "(version:1,filters:(hide_usdt:true))\n\n";
  std::ofstream(dir / "bad.ron") << "(version:1,filters:(min_volume:\"\xff\"))";
  EXPECT_TRUE(import_prints_filters_file(dir / "good.ron").value().hide_usdt);
  EXPECT_EQ(import_prints_filters_file(dir / "bad.ron").error(),
            "stream did not contain valid UTF-8");
  EXPECT_TRUE(has(import_density_filters_file(dir / "none.ron").error(), "os error 2"));
  std::filesystem::remove_all(dir);
}

TEST(FilterBundles, NewPaneDensityDefaults) {
  // Without stored defaults: every density column in declared order, default widths.
  const ScreenerPane fresh = new_screener_pane(ScreenerDefaults{});
  ASSERT_EQ(fresh.density.column_order.size(), 16u);
  EXPECT_EQ(fresh.density.column_order[1], DensityColumnId::Exchange);
  const DensityWidthCells cells = density_width_cells(fresh.density.column_order);
  EXPECT_EQ(*cells.at(DensityColumnId::Symbol), 130.0f);
  EXPECT_EQ(*cells.at(DensityColumnId::Side), 46.0f);
  EXPECT_EQ(density_width_cells({DensityColumnId::Time, DensityColumnId::Time}).size(), 1u);
  for (auto [column, cell] : cells) {
    EXPECT_EQ(*cell, default_density_width(column));
  }

  // With stored defaults: their density settings; the rest of the pane at its defaults.
  const ScreenerPane source = busy_pane();
  const ScreenerDefaults stored = screener_defaults_from(source);
  ASSERT_TRUE(stored.density);
  EXPECT_EQ(stored.density->version, 1u);
  const ScreenerPane seeded = new_screener_pane(stored);
  EXPECT_EQ(seeded.density.filters, source.density.filters);
  EXPECT_EQ(seeded.density.column_order, source.density.column_order);
  EXPECT_TRUE(seeded.density_hide_usdt);
  EXPECT_EQ(seeded.density.sort, DensitySort{});
  EXPECT_TRUE(seeded.min_spread.empty());
}

}  // namespace
}  // namespace vantrell::core::storage::layout::screener

namespace vantrell::core::storage::layout::screener {
namespace {

using records_test::Mp;

template <class T>
std::string read_error(Format f, std::string_view text) {
  auto r = f == Format::MessagePack ? from_msgpack<T>(text) : from_bytes<T>(f, text);
  return r ? std::string("ok") : r.error().to_string();
}

constexpr std::string_view kFlags =
    "(exchange: true, side: false, price: false, initial_notional: false, "
    "current_notional: false, eaten: false, distance: true, lifetime: false, status: false, "
    "touch_count: false, event_kind: false, trade_qty: false, prev_lifetime: false)";

TEST(DensityFiltersBundleForms, RequiredFieldsDefaultsAndLengths) {
  // Only version and filters: written back with all six fields and the defaults.
  const auto minimal = from_bytes<DensityFiltersBundle>(Format::Ron, "(version: 1, filters: ())");
  ASSERT_TRUE(minimal) << minimal.error().to_string();
  const std::string ron = to_bytes(Format::Ron, *minimal).value();
  for (std::string_view part :
       {"    columns: (\n        time: true,\n        exchange: true,", "        distance: true,",
        "        avg_notional: false,", "column_order: [\n        Time,\n        Exchange,",
        "        time: 70.0,\n        symbol: 130.0,", "hide_usdt: false"})
    EXPECT_TRUE(has(ron, part)) << part << "\n" << ron;

  EXPECT_TRUE(has(read_error<DensityFiltersBundle>(Format::Ron, "(filters: ())"),
                  "Unexpected missing field named `version` in `DensityFiltersBundle`"));
  EXPECT_EQ(read_error<DensityFiltersBundle>(Format::Yaml, "hide_usdt: true\n"),
            "missing field `version`");
  EXPECT_TRUE(has(read_error<DensityFiltersBundle>(Format::Ron, "Scope(version: 1, filters: ())"),
                  "DensityFiltersBundle"));
  EXPECT_EQ(read_error<DensityFiltersBundle>(Format::Ron,
                                             "DensityFiltersBundle(version: 1, filters: ())"),
            "ok");

  // The column flags: time and avg_notional may be left out, no other.
  auto flags = from_bytes<DensityColumnVisibility>(Format::Ron, kFlags);
  ASSERT_TRUE(flags) << flags.error().to_string();
  EXPECT_TRUE(flags->time && flags->avg_notional);
  EXPECT_TRUE(has(read_error<DensityColumnVisibility>(Format::Ron, "(time: true)"),
                  "Unexpected missing field named `exchange` in `DensityColumnVisibility`"));
  EXPECT_EQ(read_error<DensityColumnVisibility>(Format::MessagePack,
                                                Mp().map(1).str("time").boolean(true)),
            "missing field `exchange`");

  // MessagePack arrays.
  struct Case {
    std::string bytes;
    std::string_view error;
  };
  auto bools = [](std::size_t n) {
    Mp m;
    m.arr(n);
    for (std::size_t i = 0; i < n; ++i) m.boolean(false);
    return m.bytes();
  };
  const Case cases[] = {
      {Mp().arr(0).bytes(),
       "invalid length 0, expected struct DensityFiltersBundle with 6 elements"},
      {Mp().arr(1).uint(1).bytes(),
       "invalid length 1, expected struct DensityFiltersBundle with 6 elements"},
      {Mp().arr(2).uint(1).map(0).bytes(), "ok"},
      {Mp().arr(7).uint(1).map(0).raw(bools(15)).arr(0).map(0).boolean(true).nil().bytes(),
       "array had incorrect length, expected 6"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(read_error<DensityFiltersBundle>(Format::MessagePack, c.bytes), c.error);
  EXPECT_EQ(
      from_msgpack<DensityFiltersBundle>(Mp().arr(2).uint(1).map(0)).value(),
      from_msgpack<DensityFiltersBundle>(Mp().map(2).str("version").uint(1).str("filters").map(0))
          .value());
  // No byte can give the filters.
  EXPECT_NE(read_error<DensityFiltersBundle>(Format::MessagePack, Mp().bin("\x01\x02")), "ok");
  const Case flag_arrays[] = {
      {bools(0), "invalid length 1, expected struct DensityColumnVisibility with 15 elements"},
      {bools(6), "invalid length 7, expected struct DensityColumnVisibility with 15 elements"},
      {bools(14), "invalid length 14, expected struct DensityColumnVisibility with 15 elements"},
      {bools(15), "ok"},
      {bools(16), "array had incorrect length, expected 15"},
  };
  for (const Case& c : flag_arrays)
    EXPECT_EQ(read_error<DensityColumnVisibility>(Format::MessagePack, c.bytes), c.error);

  // Column orders are kept as read; a name outside the type is refused with every name.
  auto twice = from_bytes<DensityFiltersBundle>(
      Format::Ron, "(version: 1, filters: (), column_order: [Time, Time, Pnl2])");
  EXPECT_FALSE(twice);
  auto kept = from_bytes<DensityFiltersBundle>(
      Format::Ron, "(version: 7, filters: (), column_order: [Time, Time])");
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->column_order.size(), 2u);
  EXPECT_EQ(kept->version, 7u);
  EXPECT_TRUE(has(read_error<DensityFiltersBundle>(
                      Format::Yaml, "version: 1\nfilters: {}\ncolumn_order: [symbol]\n"),
                  "unknown variant `symbol`, expected one of `Time`, `Exchange`, `Symbol`, "
                  "`Side`, `Price`, `InitialNotional`, `CurrentNotional`, `AvgNotional`, "
                  "`Eaten`, `Distance`, `Lifetime`, `Status`, `TouchCount`, `EventKind`, "
                  "`TradeQty`, `PrevLifetime`"));
}

}  // namespace
}  // namespace vantrell::core::storage::layout::screener

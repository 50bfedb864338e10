// The `panes` section: its eight keys, the small records' key defaults and the required keys of
// `links`, in YAML, RON and MessagePack.
#include <gtest/gtest.h>

#include <string>

#include "base/serde/serde.h"
#include "core/storage/settings/panes/panes.h"
#include "tests/core/records/msgpack_builder.h"
#include "tests/core/storage/settings/panes/read_cases.h"

namespace {

using namespace panes_test;
using namespace vantrell::core::storage::settings::panes;
using records_test::Mp;

bool is_default(const Panes& p) {
  return p == Panes{};
}

// A check that the record differs from the default in the one way `change` makes.
auto only(void (*change)(Panes&)) {
  return [change](const Panes& p) {
    Panes expected;
    change(expected);
    return p == expected;
  };
}

TEST(PanesSection, DefaultRecord) {
  Panes p;
  EXPECT_EQ(p.recurring_orders.currency_type, CurrencyType::Quote);
  EXPECT_EQ(p.deviation_capture.currency_type, CurrencyType::Quote);
  EXPECT_EQ(p.tables.font_size, 14u);
  EXPECT_EQ(p.watchlist.refresh_interval_sec, 5u);
  EXPECT_EQ(p.analysis, (Analysis{5, 30, 300}));
  EXPECT_EQ(p.links, (Links{100, true, false}));
  EXPECT_EQ(p.chart, Chart{});
}

TEST(PanesSection, YamlWritesEveryKeyInOrder) {
  std::string text = yaml_of(Panes{});
  std::size_t at = 0;
  for (const char* key :
       {"order_book:\n", "chart:\n", "recurring_orders:\n", "deviation_capture:\n", "tables:\n",
        "watchlist:\n", "analysis:\n", "links:\n"}) {
    auto found = text.find(std::string("\n") + key, at);
    if (at == 0 && text.starts_with(key)) found = 0;
    ASSERT_NE(found, std::string::npos) << key << "\n" << text;
    at = found + 1;
  }
  EXPECT_NE(text.find("recurring_orders:\n"
                      "  currency_type: Quote\n"
                      "deviation_capture:\n"
                      "  currency_type: Quote\n"
                      "tables:\n"),
            std::string::npos)
      << text;
  EXPECT_TRUE(
      text.ends_with("watchlist:\n"
                     "  refresh_interval_sec: 5\n"
                     "analysis:\n"
                     "  ingest_interval_sec: 5\n"
                     "  flush_interval_sec: 30\n"
                     "  equity_snapshot_sec: 300\n"
                     "links:\n"
                     "  count: 100\n"
                     "  show_linked: true\n"
                     "  show_linked_quote: false\n"))
      << text;
}

TEST(PanesSection, RoundTripsInEveryForm) {
  Panes p;
  p.recurring_orders.currency_type = CurrencyType::Lots;
  p.watchlist.refresh_interval_sec = 0;
  p.analysis = {0, 2, 18446744073709551615u};
  p.links = {0, false, true};
  p.chart.trades_limit = 7;
  p.tables.font_size = 4294967295u;
  for (Format f : {Format::Yaml, Format::Ron, Format::MessagePack}) {
    EXPECT_EQ(round_trip(f, p), p) << format_name(f);
    EXPECT_EQ(round_trip(f, Panes{}), Panes{}) << format_name(f);
  }
}

TEST(PanesSection, EffectivePeriodsHaveFloors) {
  EXPECT_EQ(effective_refresh_interval_sec(Watchlist{0}), 1u);
  EXPECT_EQ(effective_refresh_interval_sec(Watchlist{7}), 7u);
  EXPECT_EQ(effective_ingest_interval_sec(Analysis{0, 30, 300}), 1u);
  EXPECT_EQ(effective_flush_interval_sec(Analysis{5, 3, 300}), 5u);
  EXPECT_EQ(effective_flush_interval_sec(Analysis{5, 6, 300}), 6u);
  EXPECT_EQ(effective_equity_snapshot_sec(Analysis{5, 30, 0}), 60u);
  EXPECT_EQ(effective_equity_snapshot_sec(Analysis{5, 30, 61}), 61u);
}

TEST(PanesSection, Yaml) {
  run_cases<Panes>({
      {"empty mapping", Format::Yaml, "{}", is_default, ""},
      {"empty document", Format::Yaml, "", is_default, ""},
      {"only watchlist", Format::Yaml, "watchlist:\n  refresh_interval_sec: 0\n",
       only([](Panes& p) { p.watchlist.refresh_interval_sec = 0; }), ""},
      {"empty small records", Format::Yaml,
       "recurring_orders:\ndeviation_capture:\nwatchlist:\nanalysis:\n", is_default, ""},
      {"analysis with only the flush period", Format::Yaml, "analysis:\n  flush_interval_sec: 60\n",
       only([](Panes& p) { p.analysis.flush_interval_sec = 60; }), ""},
      {"recurring orders in lots", Format::Yaml, "recurring_orders:\n  currency_type: Lots\n",
       only([](Panes& p) { p.recurring_orders.currency_type = CurrencyType::Lots; }), ""},
      {"unknown keys skipped", Format::Yaml,
       "Links: {count: 1}\nwatchlist:\n  extra: [1, {a: 2}]\n  refresh_interval_sec: 10\n",
       only([](Panes& p) { p.watchlist.refresh_interval_sec = 10; }), ""},
      {"links complete", Format::Yaml,
       "links:\n  count: 0\n  show_linked: false\n  show_linked_quote: true\n", only([](Panes& p) {
         p.links = {0, false, true};
       }),
       ""},
      {"count in hexadecimal", Format::Yaml,
       "links: {count: 0x10, show_linked: true, show_linked_quote: false}\n",
       only([](Panes& p) { p.links.count = 16; }), ""},
      {"links with only count", Format::Yaml, "links:\n  count: 4\n", nullptr,
       "links: missing field `show_linked` at line 2 column 3"},
      {"links without show_linked_quote", Format::Yaml, "links:\n  count: 4\n  show_linked: true\n",
       nullptr, "links: missing field `show_linked_quote` at line 2 column 3"},
      {"links with nothing after the key", Format::Yaml, "links:\n", nullptr,
       "links: missing field `count` at line 1 column 7"},
      {"links as null", Format::Yaml, "links: ~\n", nullptr,
       "links: invalid type: unit value, expected struct Links at line 1 column 8"},
      {"count above u32", Format::Yaml,
       "links: {count: 4294967296, show_linked: true, show_linked_quote: false}\n", nullptr,
       "links.count: invalid value: integer `4294967296`, expected u32 at line 1 column 16"},
      {"negative count", Format::Yaml,
       "links: {count: -1, show_linked: true, show_linked_quote: false}\n", nullptr,
       "links.count: invalid value: integer `-1`, expected u32 at line 1 column 16"},
      {"quoted count", Format::Yaml,
       "links: {count: '5', show_linked: true, show_linked_quote: false}\n", nullptr,
       "links.count: invalid type: string \"5\", expected u32 at line 1 column 16"},
      {"negative refresh interval", Format::Yaml, "watchlist: {refresh_interval_sec: -1}\n",
       nullptr,
       "watchlist.refresh_interval_sec: invalid value: integer `-1`, expected u64 at line 1 "
       "column 35"},
      {"currency type in lower case", Format::Yaml, "deviation_capture: {currency_type: lots}\n",
       nullptr,
       "deviation_capture.currency_type: unknown variant `lots`, expected one of `Base`, "
       "`Quote`, `Lots` at line 1 column 36"},
      {"repeated section", Format::Yaml, "watchlist: {}\nwatchlist: {}\n", nullptr,
       "duplicate field `watchlist`"},
      {"repeated chart section", Format::Yaml, "chart:\nchart:\n", nullptr,
       "duplicate field `chart`"},
      {"order-book section with nothing after the key", Format::Yaml, "order_book:\n", nullptr,
       "order_book: missing field `max_depth` at line 1 column 12"},
      {"tables without font_size", Format::Yaml,
       "tables:\n  trades: {}\n  positions: {}\n  balances: {}\n", nullptr,
       "tables.trades: missing field `settings` at line 2 column 11"},
      {"tables with nothing after the key", Format::Yaml, "tables:\n", nullptr,
       "tables: missing field `font_size` at line 1 column 8"},
      {"chart with nothing after the key", Format::Yaml, "chart:\n", is_default, ""},
      {"a sequence is no section", Format::Yaml, "watchlist: [5]\n", nullptr,
       "watchlist: invalid type: sequence, expected struct Watchlist at line 1 column 12"},
  });
}

TEST(PanesSection, Ron) {
  run_cases<Panes>({
      {"record names or none", Format::Ron,
       "Panes(recurring_orders: RecurringOrders(currency_type: Lots), deviation_capture: "
       "(currency_type: Base), watchlist: Watchlist(refresh_interval_sec: 9), analysis: (), "
       "links: Links(count: 3, show_linked: false, show_linked_quote: false))",
       only([](Panes& p) {
         p.recurring_orders.currency_type = CurrencyType::Lots;
         p.deviation_capture.currency_type = CurrencyType::Base;
         p.watchlist.refresh_interval_sec = 9;
         p.links = {3, false, false};
       }),
       ""},
      {"empty record", Format::Ron, "()", is_default, ""},
      {"links under another record name", Format::Ron,
       "(links: Watchlist(count: 3, show_linked: false, show_linked_quote: false))", nullptr,
       "1:9-1:18: Expected struct `Links` but found `Watchlist`"},
      {"links without show_linked_quote", Format::Ron, "(links: (count: 3, show_linked: false))",
       nullptr, "1:38: Unexpected missing field named `show_linked_quote` in `Links`"},
      {"repeated section", Format::Ron, "(analysis: (), analysis: ())", nullptr,
       "1:24: Unexpected duplicate field named `analysis` in `Panes`"},
  });
}

TEST(PanesSection, MessagePack) {
  const auto links = [](Mp m) {
    return m.str("links")
        .map(3)
        .str("count")
        .uint(1)
        .str("show_linked")
        .boolean(true)
        .str("show_linked_quote")
        .boolean(false);
  };
  run_cases<Panes>({
      {"empty map", Format::MessagePack, Mp().map(0).bytes(), is_default, ""},
      {"empty array", Format::MessagePack, Mp().arr(0).bytes(), is_default, ""},
      {"empty bin", Format::MessagePack, Mp().bin("").bytes(), is_default, ""},
      {"empty watchlist", Format::MessagePack, Mp().map(1).str("watchlist").map(0).bytes(),
       is_default, ""},
      {"watchlist period 0", Format::MessagePack,
       Mp().map(1).str("watchlist").map(1).str("refresh_interval_sec").uint(0).bytes(),
       only([](Panes& p) { p.watchlist.refresh_interval_sec = 0; }), ""},
      {"integer keys", Format::MessagePack, Mp().map(1).uint(5).map(1).uint(0).uint(10).bytes(),
       only([](Panes& p) { p.watchlist.refresh_interval_sec = 10; }), ""},
      {"capitalised key skipped", Format::MessagePack,
       Mp().map(1).str("Chart").map(1).str("x").arr(1).nil().bytes(), is_default, ""},
      {"links complete", Format::MessagePack, links(Mp().map(1)).bytes(),
       only([](Panes& p) { p.links.count = 1; }), ""},
      {"repeated chart", Format::MessagePack,
       Mp().map(2).str("chart").map(0).str("chart").map(0).bytes(), nullptr,
       "duplicate field `chart`"},
      {"repeated deviation capture", Format::MessagePack,
       Mp().map(2).str("deviation_capture").map(0).uint(3).map(0).bytes(), nullptr,
       "duplicate field `deviation_capture`"},
      {"array of nine", Format::MessagePack,
       Mp().arr(9)
           .raw(vantrell::to_msgpack(vantrell::core::storage::settings::order_book::OrderBook{}))
           .map(0)
           .map(0)
           .map(0)
           .raw(vantrell::to_msgpack(vantrell::core::records::Tables{}))
           .map(0)
           .map(0)
           .raw(vantrell::to_msgpack(Links{}))
           .nil()
           .bytes(),
       nullptr, "array had incorrect length, expected 8"},
      {"array of three", Format::MessagePack,
       Mp().arr(3)
           .raw(vantrell::to_msgpack(vantrell::core::storage::settings::order_book::OrderBook{}))
           .map(0)
           .arr(1)
           .str("Lots")
           .bytes(),
       only([](Panes& p) { p.recurring_orders.currency_type = CurrencyType::Lots; }), ""},
      {"bin with a byte", Format::MessagePack, Mp().bin("\x07").bytes(), nullptr,
       "invalid type: integer `7`, expected struct OrderBook"},
      {"analysis array of one", Format::MessagePack,
       Mp().map(1).str("analysis").arr(1).uint(7).bytes(),
       only([](Panes& p) { p.analysis.ingest_interval_sec = 7; }), ""},
      {"analysis with only the flush period", Format::MessagePack,
       Mp().map(1).str("analysis").map(1).str("flush_interval_sec").uint(60).bytes(),
       only([](Panes& p) { p.analysis.flush_interval_sec = 60; }), ""},
      {"analysis as bytes", Format::MessagePack,
       Mp().map(1).str("analysis").bin("\x01\x02").bytes(), only([](Panes& p) {
         p.analysis = {1, 2, 300};
       }),
       ""},
      {"analysis array of four", Format::MessagePack,
       Mp().map(1).str("analysis").arr(4).uint(1).uint(2).uint(3).uint(4).bytes(), nullptr,
       "array had incorrect length, expected 3"},
      {"watchlist as bytes", Format::MessagePack, Mp().map(1).str("watchlist").bin("\x0a").bytes(),
       only([](Panes& p) { p.watchlist.refresh_interval_sec = 10; }), ""},
      {"watchlist bytes behind its field", Format::MessagePack,
       Mp().map(1).str("watchlist").bin("\x0a\x0b").bytes(),
       only([](Panes& p) { p.watchlist.refresh_interval_sec = 10; }), ""},
      {"recurring orders as bytes", Format::MessagePack,
       Mp().map(1).str("recurring_orders").bin(std::string("\x00", 1)).bytes(), nullptr,
       "invalid type: integer `0`, expected enum CurrencyType"},
      {"recurring orders as empty bytes", Format::MessagePack,
       Mp().map(1).str("recurring_orders").bin("").bytes(), is_default, ""},
      {"watchlist array of two", Format::MessagePack,
       Mp().map(1).str("watchlist").arr(2).uint(1).uint(2).bytes(), nullptr,
       "array had incorrect length, expected 1"},
      {"negative period", Format::MessagePack,
       Mp().map(1).str("watchlist").map(1).str("refresh_interval_sec").i8(-1).bytes(), nullptr,
       "invalid value: integer `-1`, expected u64"},
      {"links without show_linked_quote", Format::MessagePack,
       Mp().map(1)
           .str("links")
           .map(2)
           .str("count")
           .uint(3)
           .str("show_linked")
           .boolean(false)
           .bytes(),
       nullptr, "missing field `show_linked_quote`"},
      {"empty links", Format::MessagePack, Mp().map(1).str("links").map(0).bytes(), nullptr,
       "missing field `count`"},
      {"links array of two", Format::MessagePack,
       Mp().map(1).str("links").arr(2).uint(3).boolean(true).bytes(), nullptr,
       "invalid length 2, expected struct Links with 3 elements"},
      {"links as one byte", Format::MessagePack, Mp().map(1).str("links").bin("\x03").bytes(),
       nullptr, "invalid length 1, expected struct Links with 3 elements"},
      {"links as two bytes", Format::MessagePack, Mp().map(1).str("links").bin("\x03\x01").bytes(),
       nullptr, "invalid type: integer `1`, expected a boolean"},
      {"count above u32", Format::MessagePack,
       Mp().map(1).str("links").arr(3).uint(4294967296).boolean(true).boolean(false).bytes(),
       nullptr, "invalid value: integer `4294967296`, expected u32"},
      {"recurring orders empty forms", Format::MessagePack,
       Mp().map(2).str("recurring_orders").map(0).str("deviation_capture").arr(0).bytes(),
       is_default, ""},
      {"recurring orders array of two", Format::MessagePack,
       Mp().map(1).str("recurring_orders").arr(2).str("Lots").str("Base").bytes(), nullptr,
       "array had incorrect length, expected 1"},
      {"links as a string", Format::MessagePack, Mp().map(1).str("links").str("x").bytes(), nullptr,
       "invalid type: string \"x\", expected struct Links"},
  });
}

}  // namespace

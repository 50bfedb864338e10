// RON and JSON records: price alerts, the brash filters bundle, the density section filter,
// the time-frame field, service replies and the theme style sections.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "base/serde/serde.h"
#include "core/records/brash_filters.h"
#include "core/records/cloud.h"
#include "core/records/cluster_history.h"
#include "core/records/density_filter.h"
#include "core/records/file_name.h"
#include "core/alerts/price_alerts.h"
#include "core/records/proxy_assignment.h"
#include "core/records/update_manifest.h"
#include "tests/core/records/msgpack_builder.h"

namespace {

using namespace vantrell::core::records;
using vantrell::core::alerts::CrossDirection;
using vantrell::core::alerts::PriceLevel;
using vantrell::core::alerts::PriceLevels;
using records_test::Mp;
using vantrell::Decimal;
using vantrell::Format;

template <class T>
std::string ron_result(std::string_view text) {
  auto r = vantrell::from_bytes<T>(Format::Ron, text);
  return r ? std::string("ok") : r.error().to_string();
}

template <class T>
std::string json_result(std::string_view text) {
  auto r = vantrell::from_json<T>(text);
  return r ? std::string("ok") : r.error().message();
}

TEST(PriceAlertsFile, ReadsAndWritesRon) {
  auto levels = vantrell::from_bytes<PriceLevels>(Format::Ron, R"(PriceLevels(levels: {
      "Okx:BTC-USDT": [PriceLevel(price: 65000, direction: Above, one_shot: true),
                       (price: "65000", direction: Below, note: Some(""), one_shot: false)],
      "Okx:BTC-USDT": [(price: "1.5e-3", direction: Above, note: None, one_shot: false)],
  }))");
  ASSERT_TRUE(levels) << levels.error().to_string();
  ASSERT_EQ(levels->levels.size(), 1u);
  const auto& list = levels->levels.at("Okx:BTC-USDT");
  ASSERT_EQ(list.size(), 1u) << "the later list wins";
  EXPECT_EQ(list[0].price, Decimal::parse_or_panic("0.0015"));
  EXPECT_FALSE(list[0].note);

  auto two = vantrell::from_bytes<PriceLevels>(
      Format::Ron,
      R"((levels: {"k": [(price: 65000, direction: Above, one_shot: true),
                         (price: "65000", direction: Below, note: Some(""), one_shot: false)]}))");
  ASSERT_TRUE(two) << two.error().to_string();
  EXPECT_EQ(two->levels.at("k")[0].price, two->levels.at("k")[1].price);
  EXPECT_EQ(two->levels.at("k")[1].note, std::optional<std::string>(""));

  auto text = vantrell::to_bytes(Format::Ron, *two);
  ASSERT_TRUE(text);
  EXPECT_NE(text->find("price: \"65000\""), std::string::npos) << *text;
  EXPECT_EQ(*vantrell::from_bytes<PriceLevels>(Format::Ron, *text), *two);

  EXPECT_EQ(ron_result<PriceLevels>("(levels: {})"), "ok");
  EXPECT_NE(ron_result<PriceLevels>("()").find("missing field named `levels`"), std::string::npos);
  EXPECT_NE(ron_result<PriceLevels>(R"((levels: {"k": [(price: 1, direction: Above)]}))")
                .find("`one_shot`"),
            std::string::npos);
  // MessagePack: the root as a one-element array, the direction by index.
  auto mp = vantrell::from_msgpack<PriceLevels>(
      Mp().arr(1).map(1).str("k").arr(1).arr(4).str("1").uint(1).nil().boolean(true));
  ASSERT_TRUE(mp) << mp.error().to_string();
  EXPECT_EQ(mp->levels.at("k")[0].direction, CrossDirection::Below);
  EXPECT_EQ(records_test::msgpack_error<PriceLevels>(Mp().map(1).str("levels").arr(0)),
            "invalid type: sequence, expected a map");
}

constexpr std::string_view kBundle = R"(// exported
BrashFiltersBundle(
    version: 1,
    filters: (
        exchanges: [(Okx, Spot), (Okx, Spot), (Bybit, Futures)],
        exchange_marks: [((Okx, Spot), include)],
        tag_marks: [(yorsh, exclude), (yorsh, exclude)],
        min_spread: "0.5",
        columns: ColumnVisibility(source: true, exchange: false, tags: true, spread: true,
                                  volume: true, pnl: true),
        column_order: [Pnl, Pnl],
        column_widths: (exchange: 200),
        favorites: ["BTC", "BTC"],
        future_field: {"any": [1, 2, (3)]},
        hide_usdt: true,
    ),
) // done
)";

TEST(BrashFiltersImport, ReadsTheBundle) {
  auto s = read_brash_filters(kBundle);
  ASSERT_TRUE(s) << s.error();
  EXPECT_EQ(s->exchanges.size(), 2u);
  EXPECT_EQ(s->tag_marks.size(), 2u);
  EXPECT_EQ(s->min_spread, "0.5");
  EXPECT_TRUE(s->columns.time) << "time shows when left out";
  EXPECT_EQ(s->column_order, (std::vector<ColumnId>{ColumnId::Pnl, ColumnId::Pnl}));
  EXPECT_EQ(s->column_widths.exchange, 200.0f);
  EXPECT_EQ(s->column_widths.time, 70.0f);
  EXPECT_EQ(s->column_widths.symbol, 130.0f);
  EXPECT_EQ(s->favorites.size(), 1u);
  EXPECT_TRUE(s->hide_usdt);

  auto empty = read_brash_filters("(version: 0, filters: ())");
  ASSERT_TRUE(empty) << empty.error();
  EXPECT_EQ(*empty, BrashFiltersSnapshot{});
  EXPECT_EQ(empty->column_order.size(), 8u);
  EXPECT_FALSE(empty->columns.source);

  // What the export writes reads back.
  auto again = read_brash_filters(write_brash_filters(*s));
  ASSERT_TRUE(again) << again.error();
  EXPECT_EQ(*again, *s);
}

TEST(BrashFiltersImport, Refusals) {
  struct Case {
    std::string text;
    std::string want;  // a part of the error text
  };
  const Case cases[] = {
      {"(version: 2, filters: ())", "unsupported brash filters version 2 (max 1)"},
      {"(version: 3, filters: ())", "unsupported brash filters version 3 (max 1)"},
      {"(filters: ())", "missing field named `version`"},
      {"(version: 1)", "missing field named `filters`"},
      {"Other(version: 1, filters: ())", "BrashFiltersBundle"},
      {"(version: -1, filters: ())", ""},
      {"(version: 1, filters: (columns: (time: true, source: true, exchange: true, tags: true, "
       "spread: true, volume: true)))",
       "`pnl`"},
      {"(version: 1, filters: (tag_marks: [(yorsh, Include)]))", "FilterMark"},
      {"(version: 1, filters: (tag_marks: [(Yorsh, include)]))", "ActivityTag"},
      {"(version: 1, filters: (exchanges: [(OKX, Spot)]))", "ExchangeName"},
      {"(version: 1, filters: (column_order: [time]))", "ColumnId"},
      {"(version: 1, filters: ()) x", "trailing"},
      {std::string(200, '[') + "]", ""},
  };
  for (const auto& c : cases) {
    auto r = read_brash_filters(c.text);
    ASSERT_FALSE(r) << c.text;
    EXPECT_NE(r.error().find(c.want), std::string::npos) << c.text << " -> " << r.error();
  }
}

// The reader starts with no extension enabled; a file's own attribute lines are RON syntax
// and enable theirs, and a name RON does not have is a syntax error.
TEST(BrashFiltersImport, ExtensionAttributes) {
  struct Case {
    std::string_view text;
    std::string_view want;  // "ok" or the error text
  };
  const Case cases[] = {
      {"#![enable(implicit_some)]\n(version: 1, filters: ())", "ok"},
      {"#![enable(unwrap_newtypes, explicit_struct_names)]\n"
       "BrashFiltersBundle(version: 1, filters: BrashFiltersSnapshot())",
       "ok"},
      {"#![enable(bogus)]\n(version: 1, filters: ())", "1:11-1:16: No RON extension named `bogus`"},
      {"#![enable(implicit_some)\n(version: 1, filters: ())",
       "2:1: Expected closing `)]` after the enable attribute"},
      {"(version: 1, filters: ())\n#![enable(implicit_some)]",
       "2:1: Non-whitespace trailing characters"},
  };
  for (const auto& c : cases) {
    auto r = read_brash_filters(c.text);
    EXPECT_EQ(r ? std::string("ok") : r.error(), c.want) << c.text;
  }
}

TEST(BrashFiltersImport, FileErrors) {
  // A folder of this process's own: runs from other build trees share the temp folder.
  auto dir = std::filesystem::temp_directory_path() /
             ("vantrell_brash_import_test-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  auto bad = dir / "bad.ron";
  std::ofstream(bad, std::ios::binary) << "(version: 1, filters: (min_pnl: \"\xff\"))";
  EXPECT_EQ(import_brash_filters_file(bad).error(), "stream did not contain valid UTF-8");
  EXPECT_EQ(import_brash_filters_file(dir / "missing.ron").error(),
            "No such file or directory (os error 2)");
  auto good = dir / "good.ron";
  std::ofstream(good) << kBundle;
  EXPECT_TRUE(import_brash_filters_file(good));
  std::filesystem::remove_all(dir);
}

TEST(DensitySectionFilter, ReadsMarksAndDefaults) {
  auto f = vantrell::from_bytes<SectionFilter>(Format::Ron, "SectionFilter()");
  ASSERT_TRUE(f) << f.error().to_string();
  EXPECT_EQ(f->avg_multiplier, "1");
  EXPECT_EQ(*f, *vantrell::from_bytes<SectionFilter>(Format::Ron, "()"));
  auto marks = vantrell::from_bytes<MarketFiltersScope>(Format::Ron, R"((
      futures: SectionFilter(status_marks: [(reduced, include), (dead, exclude), (dead, exclude)],
                             event_marks: [(reduced, neutral)], later: [1], min_touch: "3"),
  ))");
  ASSERT_TRUE(marks) << marks.error().to_string();
  EXPECT_EQ(marks->futures.status_marks.size(), 3u);
  EXPECT_EQ(marks->futures.event_marks[0].first, DensityEventKind::Reduced);
  EXPECT_EQ(marks->futures.min_touch, "3");
  EXPECT_EQ(marks->spot, SectionFilter{});
  for (std::string_view bad :
       {"(side_marks: [(Bid, include)])", "(side_marks: [(bid)])",
        "(side_marks: [(bid, include, exclude)])", "(min_initial: 5)", "Other()"}) {
    EXPECT_NE(ron_result<SectionFilter>(bad), "ok") << bad;
  }
  EXPECT_NE(ron_result<SectionFilter>("(side_marks: [(BID, include)])").find("Side"),
            std::string::npos);
}

struct ChartPane {
  vantrell::core::market::TimeFrame time_frame;
};
BOOST_DESCRIBE_STRUCT(ChartPane, (), (time_frame))
inline void serde_record(vantrell::serde::RecordBuilder<ChartPane>& r) {
  r.name("ChartPane");
}

TEST(TimeFrameField, ReadsFromRon) {
  using vantrell::core::market::TimeUnit;
  auto a = vantrell::from_bytes<ChartPane>(Format::Ron,
                                           "(time_frame: TimeFrame(unit: Hour, interval: 4))");
  auto b =
      vantrell::from_bytes<ChartPane>(Format::Ron, "(time_frame: (interval: 4, x: 1, unit: Hour))");
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->time_frame, b->time_frame);
  EXPECT_EQ(a->time_frame.unit, TimeUnit::Hour);
  EXPECT_NE(ron_result<ChartPane>("(time_frame: (unit: Hour))").find("`interval`"),
            std::string::npos);
  EXPECT_NE(ron_result<ChartPane>("(time_frame: (interval: 1))").find("`unit`"), std::string::npos);
  EXPECT_NE(ron_result<ChartPane>("(time_frame: (unit: minute, interval: 1))").find("TimeUnit"),
            std::string::npos);
  EXPECT_NE(ron_result<ChartPane>(R"((time_frame: (unit: Hour, interval: "1")))"), "ok");
  EXPECT_NE(ron_result<ChartPane>("(time_frame: (unit: Hour, interval: -1))"), "ok");
  EXPECT_EQ(ron_result<ChartPane>("(time_frame: (unit: Hour, interval: 0))"), "ok");
}

TEST(CloudStatus, OwnershipForms) {
  auto own = [](std::string_view json) { return json_result<Ownership>(json); };
  EXPECT_EQ(own(R"({"owner": "terminal"})"), "ok");
  EXPECT_EQ(own(R"({"owner": "terminal", "run": null})"), "ok");
  EXPECT_NE(own(R"({"owner": "terminal", "run": "running"})"), "ok");
  auto a = vantrell::from_json<Ownership>(R"({"run": "running", "owner": "cloud"})");
  auto b = vantrell::from_json<Ownership>(R"({"owner": "cloud", "run": "running"})");
  ASSERT_TRUE(a && b);
  EXPECT_EQ(std::get<CloudRun>(*a).run, RunState::Running);
  EXPECT_EQ(*a, *b);
  EXPECT_EQ(own(R"({"owner": "cloud"})"), "missing field `run`");
  EXPECT_EQ(own(R"({"run": "stopped"})"), "missing field `owner`");
  EXPECT_EQ(own(R"({"owner": "robot"})"),
            "unknown variant `robot`, expected `terminal` or `cloud`");
}

// Map and array forms, the owner as a one-key map, and the unit case's expectation text.
TEST(CloudStatus, OwnershipArrayAndUnitForms) {
  struct OwnCase {
    std::string_view json;
    std::string_view want;  // "ok" or the error text
  };
  const OwnCase cases[] = {
      {R"(["terminal", null])", "ok"},
      {R"(["cloud", "running"])", "ok"},
      {R"([{"terminal": null}, null])", "ok"},
      {R"({"owner": {"terminal": null}})", "ok"},
      {R"({"owner": {"cloud": null}, "run": "failed"})", "ok"},
      {R"({"run": null, "owner": "terminal", "x": [1, {"y": 2}]})", "ok"},
      {R"(["terminal"])", "invalid length 1, expected adjacently tagged enum Ownership"},
      {R"([])", "invalid length 0, expected adjacently tagged enum Ownership"},
      {R"(["cloud"])", "invalid length 1, expected adjacently tagged enum Ownership"},
      {R"(["terminal", null, null])", "trailing characters"},
      {R"(["terminal", "running"])",
       "invalid type: string \"running\", expected unit variant Ownership::Terminal"},
      {R"({"owner": "terminal", "run": "running"})",
       "invalid type: string \"running\", expected unit variant Ownership::Terminal"},
      {R"({"run": 5, "owner": "terminal"})",
       "invalid type: integer `5`, expected unit variant Ownership::Terminal"},
      {R"({"owner": "terminal", "run": {}})",
       "invalid type: map, expected unit variant Ownership::Terminal"},
      {R"(["cloud", "walking"])",
       "unknown variant `walking`, expected one of `stopped`, `starting`, `running`, `failed`"},
      {R"(["robot", null])", "unknown variant `robot`, expected `terminal` or `cloud`"},
      {R"({"owner": "cloud"})", "missing field `run`"},
      {R"({"owner": "cloud", "run": null})", "invalid type: null, expected string or map"},
      {R"({"owner": "cloud", "owner": "cloud", "run": "running"})", "duplicate field `owner`"},
      {R"({"owner": "cloud", "run": "running", "run": "failed"})", "duplicate field `run`"},
  };
  for (const auto& c : cases) {
    std::string got = json_result<Ownership>(c.json);
    if (c.want == "trailing characters") {
      EXPECT_TRUE(got.starts_with("trailing characters") || got.starts_with("invalid length 3"))
          << c.json << ": " << got;
    } else {
      EXPECT_EQ(got, c.want) << c.json;
    }
  }
  auto a = vantrell::from_json<Ownership>(R"(["cloud", "starting"])");
  ASSERT_TRUE(a);
  EXPECT_EQ(std::get<CloudRun>(*a).run, RunState::Starting);
  auto t = vantrell::from_json<Ownership>(R"(["terminal", null])");
  ASSERT_TRUE(t);
  EXPECT_TRUE(std::holds_alternative<TerminalOwned>(*t));
  // The stored form keeps its names.
  EXPECT_EQ(vantrell::to_json(Ownership{CloudRun{RunState::Failed}}),
            R"({"owner":"cloud","run":"failed"})");
}

TEST(CloudStatus, StatusesAndEvents) {
  constexpr std::string_view status = R"({
    "doc_id": "67e55044-10b1-426f-9247-bb680e5fe0c8", "rev": 18446744073709551615,
    "ownership": {"owner": "cloud", "run": "failed"}, "side": null,
    "next_fire": {"a": 1, "a": 2}, "t_next_fire": null,
    "last_event": {"id": 1, "doc_id": "67e55044-10b1-426f-9247-bb680e5fe0c8",
                   "ts": "2024-05-01T12:00:00+02:00", "kind": "brand_new_kind",
                   "exchange": null, "symbol": "BTC"},
    "updated_at": "2024-05-01T12:00:00Z"})";
  auto r = vantrell::from_json_value<CloudDocStatus>(*vantrell::JsonValue::parse(status));
  ASSERT_TRUE(r) << r.error().to_string();
  EXPECT_FALSE(r->side);
  EXPECT_EQ(r->next_fire.at("a"), 2);
  ASSERT_TRUE(r->last_event);
  EXPECT_EQ(r->last_event->kind, CloudEventKind::Other);
  EXPECT_EQ(r->last_event->detail, "");
  EXPECT_EQ(r->last_event->ts.to_rfc3339(), "2024-05-01T10:00:00Z");

  constexpr std::string_view event = R"({"id": 1, "doc_id": "67e55044-10b1-426f-9247-bb680e5fe0c8",
                                         "ts": "2024-05-01T12:00:00Z", "kind": "order_placed")";
  EXPECT_EQ(json_result<EventDto>(std::string(event) + "}"), "ok");
  EXPECT_EQ(json_result<EventDto>(std::string(event) + R"(, "detail": null})"),
            "invalid type: null, expected a string");
  EXPECT_EQ(json_result<DocSide>(R"("BUY")"), "unknown variant `BUY`, expected `buy` or `sell`");
  EXPECT_EQ(json_result<CloudDocStatus>(
                R"(["67e55044-10b1-426f-9247-bb680e5fe0c8", 1, {"owner": "terminal"}])"),
            "invalid length 4, expected struct CloudDocStatus with 8 elements");
  EXPECT_EQ(json_result<CloudDocStatus>(
                R"({"doc_id": "67e55044-10b1-426f-9247-bb680e5fe0c8", "rev": -1})"),
            "invalid value: integer `-1`, expected u64");
  EXPECT_EQ(json_result<StatusResponse>(R"({"cursor": 5, "statuses": []})"),
            "missing field `events`");
}

TEST(UpdateManifest, TargetsAndFileNames) {
  auto m =
      vantrell::from_json<Manifest>(R"({"version": "0.105.0", "released_at": "2024-05-01T12:00:00Z",
      "targets": {"macos-x64": {"file": "a.dmg", "sha256": "", "signature_b64": "x", "size": 5},
                  "macos-x64": {"file": "b.dmg", "sha256": "", "signature_b64": "x"}},
      "notes": null})");
  ASSERT_TRUE(m) << m.error().to_string();
  EXPECT_FALSE(m->notes);
  EXPECT_EQ(m->targets.at("macos-x64").file, "b.dmg");
  EXPECT_EQ(json_result<Manifest>(
                R"({"version": "1", "released_at": "2024-05-01T12:00:00Z", "targets": {}})"),
            "ok");
  EXPECT_NE(
      json_result<Manifest>(R"({"version": "1", "released_at": "2024-05-01", "targets": {}})"),
      "ok");
  EXPECT_NE(json_result<Manifest>(
                R"({"version": "1", "released_at": "2024-05-01T12:00:00", "targets": {}})"),
            "ok");
  EXPECT_EQ(json_result<TargetInfo>(R"({"file": "a", "sha256": null, "signature_b64": ""})"),
            "invalid type: null, expected a string");
  EXPECT_EQ(json_result<TargetInfo>(R"(["a", "b"])"),
            "invalid length 2, expected struct TargetInfo with 3 elements");
  EXPECT_EQ(json_result<Manifest>(R"(["1", "2024-05-01T12:00:00Z"])"),
            "invalid length 2, expected struct Manifest with 4 elements");

  for (std::string_view bad : {"", ".", "..", "../x.dmg", "a/b", "a\\b", "C:x", "x..dmg", "a\nb"}) {
    EXPECT_FALSE(target_file_name(TargetInfo{std::string(bad), "", ""})) << bad;
  }
  EXPECT_EQ(*target_file_name(TargetInfo{"Vantrell-0.105.0.dmg", "", ""}), "Vantrell-0.105.0.dmg");
  EXPECT_EQ(target_file_name(TargetInfo{"../../etc/passwd", "", ""}).error(),
            "refused file name \"../../etc/passwd\" in the manifest");
  EXPECT_EQ(capped_text(std::string(10, 'a') + "é", 11), std::string(10, 'a') + "…");
}

TEST(ClusterHistoryReply, Cells) {
  auto h = vantrell::from_json<ClusterHistory>(R"({"cells": [
      {"t": 1, "price": "100", "bid_vol": "0.5", "ask_vol": 0.5, "trades": 3, "extra": []}]})");
  ASSERT_TRUE(h) << h.error().to_string();
  EXPECT_EQ(h->cells[0].bid_vol, h->cells[0].ask_vol);
  EXPECT_FALSE(h->truncated);
  EXPECT_EQ(json_result<ClusterHistory>(R"({"cells": []})"), "ok");
  EXPECT_EQ(json_result<ClusterHistory>(R"([[], null])"), "ok");
  EXPECT_EQ(json_result<ClusterHistory>(R"({"cells": [], "truncated": null})"),
            "invalid type: null, expected a boolean");
  EXPECT_EQ(json_result<ClusterHistory>(
                R"({"cells": [{"t": 1, "price": "1", "bid_vol": "1", "ask_vol": "1"}]})"),
            "missing field `trades`");
  EXPECT_EQ(json_result<ClusterHistory>(R"({"cells": [[1, "1", "1", "1", -1]]})"),
            "invalid value: integer `-1`, expected u64");
  EXPECT_EQ(json_result<ClusterHistory>(R"({})"), "missing field `cells`");
}

TEST(ProxyAssignment, WireProxyAndEnvelope) {
  auto read = [](std::string_view json) {
    auto r = vantrell::from_json_value<AssignResponse>(*vantrell::JsonValue::parse(json));
    return r ? std::string("ok") : r.error().message();
  };
  auto ok = vantrell::from_json_value<AssignResponse>(*vantrell::JsonValue::parse(
      R"({"status": "Ok", "proxy": {"host": "h", "port": 1080, "user": "u", "pass": "p", "cc": "DE"},
          "expires_unix": 10})"));
  ASSERT_TRUE(ok) << ok.error().to_string();
  EXPECT_EQ(std::get<AssignOk>(*ok).proxy.type, "");
  EXPECT_EQ(std::get<AssignOk>(*ok).proxy.port, 1080);
  EXPECT_EQ(read(R"({"status": "None"})"), "ok");
  EXPECT_EQ(read(R"({"status": "Ok", "proxy": ["h", 1, "u", "p"], "expires_unix": 1})"), "ok");
  EXPECT_EQ(
      read(
          R"({"status": "Ok", "proxy": {"host": "h", "port": 70000, "user": "u", "pass": "p"}, "expires_unix": 1})"),
      "invalid value: integer `70000`, expected u16");
  EXPECT_EQ(read(R"({"status": "Ok", "proxy": ["h", 1, "u"], "expires_unix": 1})"),
            "invalid length 3, expected struct WireProxy with 5 elements");
  EXPECT_EQ(read(R"({"status": "Ok", "proxy": ["h", 1, "u", "p", "t", "x"], "expires_unix": 1})"),
            "invalid length 6, expected 5 elements in sequence");
  EXPECT_EQ(read(R"({"status": "Ok", "proxy": 5, "expires_unix": 1})"),
            "invalid type: integer `5`, expected struct WireProxy");
}

}  // namespace

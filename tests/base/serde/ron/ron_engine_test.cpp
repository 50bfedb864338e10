#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <boost/describe.hpp>

#include "base/serde/engine.h"
#include "base/serde/record.h"
#include "tests/support/param_name.h"

namespace ron_engine_test {

enum class TimeUnit { Second, Minute, Hour, Day, Week, Month, Year };
BOOST_DESCRIBE_ENUM(TimeUnit, Second, Minute, Hour, Day, Week, Month, Year)
inline void serde_record(vantrell::serde::EnumBuilder<TimeUnit>& e) { e.name("TimeUnit"); }

struct TimeFrame {
  TimeUnit unit = TimeUnit::Minute;
  std::uint32_t interval = 1;
  bool operator==(const TimeFrame&) const = default;
};
BOOST_DESCRIBE_STRUCT(TimeFrame, (), (unit, interval))
inline void serde_record(vantrell::serde::RecordBuilder<TimeFrame>& r) { r.name("TimeFrame"); }

enum class Axis { Horizontal, Vertical };
BOOST_DESCRIBE_ENUM(Axis, Horizontal, Vertical)
inline void serde_record(vantrell::serde::EnumBuilder<Axis>& e) { e.name("Axis"); }

enum class Content { Empty, Chart };
BOOST_DESCRIBE_ENUM(Content, Empty, Chart)
inline void serde_record(vantrell::serde::EnumBuilder<Content>& e) { e.name("PaneContent"); }

struct Leaf {
  Content content = Content::Empty;
  std::optional<std::string> link;
  bool operator==(const Leaf&) const = default;
};
BOOST_DESCRIBE_STRUCT(Leaf, (), (content, link))
inline void serde_record(vantrell::serde::RecordBuilder<Leaf>& r) { r.name("Leaf"); }

struct Configuration;
struct Split {
  Axis axis = Axis::Vertical;
  float ratio = 0.5f;
  std::unique_ptr<Configuration> a;
  std::unique_ptr<Configuration> b;
};
BOOST_DESCRIBE_STRUCT(Split, (), (axis, ratio, a, b))
inline void serde_record(vantrell::serde::RecordBuilder<Split>& r) { r.name("Split"); }

struct PaneCase {
  Leaf leaf;
};
BOOST_DESCRIBE_STRUCT(PaneCase, (), (leaf))
inline void serde_record(vantrell::serde::RecordBuilder<PaneCase>& r) {
  r.name("Pane").shape(vantrell::serde::Shape::Newtype);
}

struct Configuration : std::variant<Split, PaneCase> {
  using variant::variant;
};
inline void serde_record(vantrell::serde::VariantBuilder<Configuration>& v) {
  v.name("Configuration");
}

struct Panes {
  Configuration root;
};
BOOST_DESCRIBE_STRUCT(Panes, (), (root))
inline void serde_record(vantrell::serde::RecordBuilder<Panes>& r) {
  r.name("Panes").shape(vantrell::serde::Shape::Newtype);
}

struct Tab {
  std::string id;
  std::string name;
  Panes panes;
  bool layout_customized = false;
};
BOOST_DESCRIBE_STRUCT(Tab, (), (id, name, panes, layout_customized))
inline void serde_record(vantrell::serde::RecordBuilder<Tab>& r) { r.name("Tab"); }

struct Tabs {
  std::vector<Tab> tabs;
  std::vector<std::string> active_stack;
  std::optional<std::string> active;
};
BOOST_DESCRIBE_STRUCT(Tabs, (), (tabs, active_stack, active))
inline void serde_record(vantrell::serde::RecordBuilder<Tabs>& r) { r.name("Tabs"); }

struct Mixed {
  std::map<std::string, double> ratios;
  std::map<TimeFrame, std::string> by_frame;
  std::pair<std::int32_t, std::string> pair;
  std::optional<TimeFrame> frame;
  double f64 = 0;
};
BOOST_DESCRIBE_STRUCT(Mixed, (), (ratios, by_frame, pair, frame, f64))
inline void serde_record(vantrell::serde::RecordBuilder<Mixed>& r) { r.name("Mixed"); }

inline bool operator<(const TimeFrame& a, const TimeFrame& b) {
  return std::pair(a.unit, a.interval) < std::pair(b.unit, b.interval);
}

}  // namespace ron_engine_test

namespace vantrell {
namespace {

using namespace ron_engine_test;

template <class T>
std::expected<T, SerdeError> read_ron(std::string_view text) {
  T value{};
  auto st = serde::ron_engine().read(text, serde::type_desc<T>(), &value);
  if (!st) return std::unexpected(st.error());
  return value;
}

template <class T>
std::string write_ron(const T& value) {
  auto out = serde::ron_engine().write(serde::type_desc<T>(), &value);
  EXPECT_TRUE(out) << out.error().to_string();
  return out.value_or("");
}

TEST(RonEngine, ReadsTimeFrameWithOrWithoutName) {
  for (const char* text : {"TimeFrame(unit: Hour, interval: 4)", "(interval: 4, unit: Hour,)",
                           "(unit: Hour, other: [1, (x: 2)], interval: 4)",
                           "// note\n( /* c */ unit: Hour, interval: 4 ) // end"}) {
    auto tf = read_ron<TimeFrame>(text);
    ASSERT_TRUE(tf) << text << ": " << tf.error().to_string();
    EXPECT_EQ(*tf, (TimeFrame{TimeUnit::Hour, 4}));
  }
}

struct ErrorCase {
  const char* text;
  const char* error;
  // Printed by its texts, never as bytes (pointers differ from run to run).
  friend void PrintTo(const ErrorCase& c, std::ostream* os) {
    vantrell::test::print_quoted(c.text, os);
    *os << " -> ";
    vantrell::test::print_quoted(c.error, os);
  }
};

class RonEngineErrors : public testing::TestWithParam<ErrorCase> {};

TEST_P(RonEngineErrors, ReportsRonTexts) {
  auto tf = read_ron<TimeFrame>(GetParam().text);
  ASSERT_FALSE(tf) << GetParam().text;
  EXPECT_EQ(tf.error().to_string(), GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    TimeFrame, RonEngineErrors,
    testing::Values(
        ErrorCase{"(unit: Hour)", "1:12: Unexpected missing field named `interval` in `TimeFrame`"},
        ErrorCase{"(interval: 1)", "1:13: Unexpected missing field named `unit` in `TimeFrame`"},
        ErrorCase{"(unit: Hour, unit: Day, interval: 1)",
                  "1:18: Unexpected duplicate field named `unit` in `TimeFrame`"},
        ErrorCase{"(unit: minute, interval: 1)",
                  "1:14: Unexpected variant named `minute` in enum `TimeUnit`, expected one of "
                  "`Second`, `Minute`, `Hour`, `Day`, `Week`, `Month`, or `Year` instead"},
        ErrorCase{"(unit: Hour, interval: \"1\")", "1:24: Expected integer"},
        ErrorCase{"(unit: Hour, interval: -1)", "1:24-1:26: Integer is out of bounds"},
        ErrorCase{"(unit: Hour, interval: 4294967296)", "1:24-1:34: Integer is out of bounds"},
        ErrorCase{"Frame(unit: Hour, interval: 1)",
                  "1:1-1:6: Expected struct `TimeFrame` but found `Frame`"},
        ErrorCase{"[Hour, 1]", "1:1: Expected opening `(` for struct `TimeFrame`"},
        ErrorCase{"(unit: Hour interval: 1)", "1:13: Expected comma"},
        ErrorCase{"(unit: Hour, interval: 1) x", "1:27: Non-whitespace trailing characters"},
        ErrorCase{"", "1:1: Unexpected end of RON"}),
    [](const auto& info) { return vantrell::test::readable_param_name(info.param.error, info.index); });

TEST(RonEngine, WritesAndReadsTheTabLayout) {
  Tabs tabs;
  Tab tab;
  tab.id = "U";
  tab.name = "Main";
  Split split;
  split.axis = Axis::Vertical;
  split.ratio = 0.5f;
  split.a = std::make_unique<Configuration>(PaneCase{Leaf{}});
  split.b = std::make_unique<Configuration>(PaneCase{Leaf{}});
  tab.panes.root = Configuration(std::move(split));
  tabs.tabs.push_back(std::move(tab));
  tabs.active_stack = {"U"};
  tabs.active = "U";
  std::string text = write_ron(tabs);
  EXPECT_EQ(text,
            "(\n"
            "    tabs: [\n"
            "        (\n"
            "            id: \"U\",\n"
            "            name: \"Main\",\n"
            "            panes: (Split(\n"
            "                axis: Vertical,\n"
            "                ratio: 0.5,\n"
            "                a: Pane((\n"
            "                    content: Empty,\n"
            "                    link: None,\n"
            "                )),\n"
            "                b: Pane((\n"
            "                    content: Empty,\n"
            "                    link: None,\n"
            "                )),\n"
            "            )),\n"
            "            layout_customized: false,\n"
            "        ),\n"
            "    ],\n"
            "    active_stack: [\n"
            "        \"U\",\n"
            "    ],\n"
            "    active: Some(\"U\"),\n"
            ")");
  auto back = read_ron<Tabs>(text);
  ASSERT_TRUE(back) << back.error().to_string();
  ASSERT_EQ(back->tabs.size(), 1u);
  auto* s = std::get_if<Split>(&back->tabs[0].panes.root);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->axis, Axis::Vertical);
  ASSERT_TRUE(s->a && std::holds_alternative<PaneCase>(*s->a));
  EXPECT_EQ(back->active, "U");
  EXPECT_EQ(write_ron(*back), text);
}

TEST(RonEngine, UnknownCaseNamesTheEnumeration) {
  auto bad = read_ron<Tab>("(id: \"U\", name: \"M\", panes: (Pain((content: Empty, link: None))),"
                           " layout_customized: false)");
  ASSERT_FALSE(bad);
  EXPECT_EQ(bad.error().to_string(),
            "1:34: Unexpected variant named `Pain` in enum `Configuration`, expected either "
            "`Split` or `Pane` instead");
  auto inner = read_ron<Leaf>("(content: Finres, link: None)");
  ASSERT_FALSE(inner);
  EXPECT_EQ(inner.error().to_string(),
            "1:17: Unexpected variant named `Finres` in enum `PaneContent`, expected either "
            "`Empty` or `Chart` instead");
}

TEST(RonEngine, OptionsNeedSomeUnlessTheTextEnablesImplicitSome) {
  auto bare = read_ron<Leaf>("(content: Empty, link: \"x\")");
  ASSERT_FALSE(bare);
  EXPECT_EQ(bare.error().to_string(), "1:24: Expected option");
  auto some = read_ron<Leaf>("(content: Empty, link: Some(\"x\",))");
  ASSERT_TRUE(some) << some.error().to_string();
  EXPECT_EQ(some->link, "x");
  auto implicit = read_ron<Leaf>("#![enable(implicit_some)]\n(content: Empty, link: \"x\")");
  ASSERT_TRUE(implicit) << implicit.error().to_string();
  EXPECT_EQ(implicit->link, "x");
}

TEST(RonEngine, MapsTuplesAndRecordKeysRoundTrip) {
  Mixed m;
  m.ratios = {{"Binance", 0.5}, {"Okx", 1}};
  m.by_frame = {{TimeFrame{TimeUnit::Hour, 4}, "h4"}};
  m.pair = {-3, "x"};
  m.frame = TimeFrame{TimeUnit::Day, 1};
  m.f64 = 1e20;
  std::string text = write_ron(m);
  EXPECT_EQ(text,
            "(\n"
            "    ratios: {\n"
            "        \"Binance\": 0.5,\n"
            "        \"Okx\": 1.0,\n"
            "    },\n"
            "    by_frame: {\n"
            "        (\n"
            "            unit: Hour,\n"
            "            interval: 4,\n"
            "        ): \"h4\",\n"
            "    },\n"
            "    pair: (-3, \"x\"),\n"
            "    frame: Some((\n"
            "        unit: Day,\n"
            "        interval: 1,\n"
            "    )),\n"
            "    f64: 100000000000000000000.0,\n"
            ")");
  auto back = read_ron<Mixed>(text);
  ASSERT_TRUE(back) << back.error().to_string();
  EXPECT_EQ(back->ratios, m.ratios);
  EXPECT_EQ(back->by_frame, m.by_frame);
  EXPECT_EQ(back->pair, m.pair);
  EXPECT_EQ(back->frame, m.frame);
  EXPECT_EQ(back->f64, 1e20);
}

TEST(RonEngine, NestingLimitOnReadAndWrite) {
  // Each split level of a pane tree takes levels of the budget; a deep tree fails both ways.
  auto deep = std::make_unique<Configuration>(PaneCase{Leaf{}});
  for (int i = 0; i < 130; ++i) {
    Split s;
    s.a = std::move(deep);
    s.b = std::make_unique<Configuration>(PaneCase{Leaf{}});
    deep = std::make_unique<Configuration>(std::move(s));
  }
  Panes panes;
  panes.root = std::move(*deep);
  auto out = serde::ron_engine().write(serde::type_desc<Panes>(), &panes);
  ASSERT_FALSE(out);
  EXPECT_EQ(out.error().to_string(), "Exceeded recursion limit");

  std::string text;
  for (int i = 0; i < 130; ++i) text += "Split(axis: Vertical, ratio: 0.5, b: Pane((content: Empty, link: None)), a: ";
  auto back = read_ron<Panes>("(" + text);
  ASSERT_FALSE(back);
  EXPECT_NE(back.error().to_string().find("Exceeded recursion limit"), std::string::npos);
}

}  // namespace
}  // namespace vantrell

#include "base/serde/serde.h"

namespace vantrell {
namespace {

TEST(RonEngine, ReachableThroughTheFormatDispatch) {
  auto tf = from_bytes<ron_engine_test::TimeFrame>(Format::Ron, "(unit: Day, interval: 2)");
  ASSERT_TRUE(tf) << tf.error().to_string();
  EXPECT_EQ(tf->interval, 2u);
  auto text = to_bytes(Format::Ron, *tf);
  ASSERT_TRUE(text);
  EXPECT_EQ(*text, "(\n    unit: Day,\n    interval: 2,\n)");
  auto yaml = to_bytes(Format::Yaml, *tf);
  ASSERT_TRUE(yaml) << yaml.error().to_string();
  EXPECT_EQ(*yaml, "unit: Day\ninterval: 2\n");
  auto back = from_bytes<ron_engine_test::TimeFrame>(Format::Yaml, *yaml);
  ASSERT_TRUE(back) << back.error().to_string();
  EXPECT_EQ(*back, *tf);
}

TEST(RonEngine, NestingLimitCountsTheRecord) {
  // The record is level 1; the skipped field `extra` holds the rest as sequences or maps.
  auto document = [](const std::string& form, std::size_t levels) {
    std::size_t inner = levels - 1;
    std::string value;
    if (form == "sequences") {
      value = std::string(inner, '[') + std::string(inner, ']');
    } else {
      for (std::size_t i = 0; i < inner; ++i) value += "{\"k\": ";
      value += "1" + std::string(inner, '}');
    }
    return "(unit: Hour, interval: 2, extra: " + value + ")";
  };
  struct Case {
    std::string form;
    std::size_t levels;
    bool ok;
  };
  const Case cases[] = {{"sequences", 127, true},  {"sequences", 128, true},
                        {"sequences", 129, false}, {"maps", 127, true},
                        {"maps", 128, true},       {"maps", 129, false}};
  for (const Case& c : cases) {
    auto r = read_ron<TimeFrame>(document(c.form, c.levels));
    if (c.ok) {
      ASSERT_TRUE(r) << c.form << " " << c.levels << ": " << r.error().to_string();
      EXPECT_EQ(*r, (TimeFrame{TimeUnit::Hour, 2}));
    } else {
      ASSERT_FALSE(r) << c.form << " " << c.levels;
      EXPECT_NE(r.error().to_string().find("Exceeded recursion limit"), std::string::npos)
          << c.form << " " << c.levels << ": " << r.error().to_string();
    }
  }
}

// Every parameterised case prints its parameter readably, so its name is the same on every run.
TEST(ParamNames, EveryParameterPrintsReadably) {
  EXPECT_EQ(vantrell::test::params_printed_as_bytes(), std::vector<std::string>{});
}

}  // namespace
}  // namespace vantrell

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "base/serde/ron/ron_parser.h"
#include "base/serde/ron/ron_writer.h"
#include "base/serde/ron/text_forms.h"
#include "tests/support/param_name.h"

namespace vantrell {
namespace {

using K = RonValue::Kind;

TEST(RonReader, ReadsEveryValueKind) {
  auto v = parse_ron(R"(
    // a leading comment
    Config /* named */ (
      flag: true,
      count: -0x1F,
      big: 1_000_000,
      bin: 0b101, oct: 0o17,
      ratio: 0.5, exp: 1e3, neg_inf: -inf, nan: NaN,
      text: "a\"b\n\u{44f}",
      raw: r#"x "quoted" y"#,
      ch: 'c',
      none: None,
      some: Some("x"),
      unit: (),
      list: [1, 2, 3,],
      map: {(a: 1): [], Minute: (1, "two")},
      tuple: (1, 2),
      variant: Split(axis: Vertical),
      unit_variant: Hour,
      newtype: Pane((content: Empty)),
    )
  )");
  ASSERT_TRUE(v) << v.error().to_string();
  EXPECT_EQ(v->kind, K::Struct);
  EXPECT_EQ(v->text, "Config");
  ASSERT_EQ(v->fields.size(), 21u);
  auto f = [&](std::string_view name) -> const RonValue& {
    for (auto& [k, val] : v->fields) {
      if (k == name) return val;
    }
    ADD_FAILURE() << name;
    return v->fields[0].second;
  };
  EXPECT_TRUE(f("flag").boolean);
  EXPECT_EQ(f("count").integer.as_i64(), -31);
  EXPECT_EQ(f("big").integer.as_u64(), 1000000u);
  EXPECT_EQ(f("bin").integer.as_u64(), 5u);
  EXPECT_EQ(f("oct").integer.as_u64(), 15u);
  EXPECT_EQ(f("ratio").floating, 0.5);
  EXPECT_EQ(f("exp").floating, 1000.0);
  EXPECT_TRUE(std::isinf(f("neg_inf").floating) && f("neg_inf").floating < 0);
  EXPECT_TRUE(std::isnan(f("nan").floating));
  EXPECT_EQ(f("text").text, "a\"b\n\xD1\x8F");
  EXPECT_EQ(f("raw").text, "x \"quoted\" y");
  EXPECT_EQ(f("ch").character, U'c');
  EXPECT_EQ(f("none").kind, K::None);
  ASSERT_EQ(f("some").kind, K::Some);
  EXPECT_EQ(f("some").items[0].text, "x");
  EXPECT_EQ(f("unit").kind, K::Unit);
  EXPECT_EQ(f("list").items.size(), 3u);
  ASSERT_EQ(f("map").entries.size(), 2u);
  EXPECT_EQ(f("map").entries[0].first.kind, K::Struct);
  EXPECT_EQ(f("map").entries[1].first.kind, K::Ident);
  EXPECT_EQ(f("tuple").kind, K::Tuple);
  EXPECT_EQ(f("variant").kind, K::Struct);
  EXPECT_EQ(f("variant").text, "Split");
  EXPECT_EQ(f("unit_variant").kind, K::Ident);
  EXPECT_EQ(f("newtype").kind, K::Tuple);
  EXPECT_EQ(f("newtype").items[0].kind, K::Struct);
  EXPECT_EQ(f("tuple").position, (RonPosition{17, 14}));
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

class RonReaderErrors : public testing::TestWithParam<ErrorCase> {};

TEST_P(RonReaderErrors, ReportsPlaceAndMessage) {
  auto v = parse_ron(GetParam().text);
  ASSERT_FALSE(v) << GetParam().text;
  EXPECT_EQ(v.error().to_string(), GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RonReaderErrors,
    testing::Values(ErrorCase{"", "1:1: Unexpected end of RON"},
                    ErrorCase{"  // only a comment\n", "2:1: Unexpected end of RON"},
                    ErrorCase{"(a: 1) x", "1:8: Non-whitespace trailing characters"},
                    ErrorCase{"(a: 1)\n(b: 2)", "2:1: Non-whitespace trailing characters"},
                    ErrorCase{"(a: 1 /* open", "1:14: Unclosed block comment"},
                    ErrorCase{"(a: /* x /* y */ 1)", "1:20: Unclosed block comment"},
                    ErrorCase{"(a 1)", "1:4: Expected comma"},
                    ErrorCase{"{a 1}", "1:4: Expected colon"},
                    ErrorCase{"[1, 2", "1:6: Unexpected end of RON"},
                    ErrorCase{"[1 2]", "1:4: Expected closing `]`"},
                    ErrorCase{"{1: 2", "1:6: Unexpected end of RON"},
                    ErrorCase{"\"abc", "1:1-1:5: Expected end of string"},
                    ErrorCase{"\"a\\qb\"", "1:3: Unknown escape character"},
                    ErrorCase{"1_000.5", "1:1: Unexpected underscore in float"},
                    ErrorCase{"0x_1", "1:3: Unexpected leading underscore in a number"},
                    ErrorCase{"99999999999999999999", "1:1-1:21: Integer is out of bounds"},
                    ErrorCase{"Some 1", "1:6: Expected option"},
                    ErrorCase{"@", "1:1: Unexpected char '@'"},
                    ErrorCase{"#![enable(bogus)]\n()",
                              "1:11-1:16: No RON extension named `bogus`"},
                    ErrorCase{"\xD1\x8F \xFF", "1:3: invalid utf-8 sequence of 1 bytes from index 3"}),
    [](const auto& info) { return vantrell::test::readable_param_name(info.param.error, info.index); });

TEST(RonReader, NestingLimitIs128) {
  std::string ok = std::string(128, '[') + std::string(128, ']');
  EXPECT_TRUE(parse_ron(ok));
  std::string deep = std::string(129, '[') + std::string(129, ']');
  auto v = parse_ron(deep);
  ASSERT_FALSE(v);
  EXPECT_EQ(v.error().to_string(), "1:129: Exceeded recursion limit");
}

TEST(RonReader, StructNameMustMatchWhenWritten) {
  auto p = RonParser::create("TimeFrame(unit: Minute)");
  ASSERT_TRUE(p);
  EXPECT_TRUE(p->consume_struct_name("TimeFrame"));
  auto q = RonParser::create("Timeframe(unit: Minute)");
  auto r = q->consume_struct_name("TimeFrame");
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().to_string(),
            "1:1-1:10: Expected struct `TimeFrame` but found `Timeframe`");
  auto s = RonParser::create("(unit: Minute)");
  EXPECT_TRUE(s->consume_struct_name("TimeFrame"));
  EXPECT_TRUE(s->consume('('));
  EXPECT_TRUE(s->check_struct_fields());
  auto tuple = RonParser::create("(Minute, 1)");
  EXPECT_TRUE(tuple->consume('('));
  EXPECT_FALSE(tuple->check_struct_fields());
  auto t = RonParser::create("[1]");
  auto u = t->consume_struct_name("TimeFrame");
  ASSERT_FALSE(u);
  EXPECT_EQ(u.error().message, "Expected opening `(` for struct `TimeFrame`");
}

TEST(RonReader, ReadsExtensionHeader) {
  auto p = RonParser::create("#![enable(implicit_some)]\n#![enable(unwrap_newtypes,)]\n(x: 1)");
  ASSERT_TRUE(p) << p.error().to_string();
  EXPECT_TRUE(p->extensions().implicit_some);
  EXPECT_TRUE(p->extensions().unwrap_newtypes);
  EXPECT_FALSE(p->extensions().unwrap_variant_newtypes);
}

TEST(RonWriter, PrettyLayoutOfATabList) {
  // A tab whose pane tree is a vertical split of two empty panes.
  RonWriter w;
  ASSERT_TRUE(w.begin_struct());
  w.field("tabs");
  ASSERT_TRUE(w.begin_list());
  ASSERT_TRUE(w.begin_struct());
  w.field("id");
  w.write_string("U");
  w.field("name");
  w.write_string("Main");
  w.field("panes");
  ASSERT_TRUE(w.begin_newtype());
  ASSERT_TRUE(w.begin_struct("Split"));
  w.field("axis");
  w.write_ident("Vertical");
  w.field("ratio");
  w.write_f32(0.5f);
  for (const char* side : {"a", "b"}) {
    w.field(side);
    ASSERT_TRUE(w.begin_newtype("Pane"));
    ASSERT_TRUE(w.begin_struct());
    w.field("content");
    w.write_ident("Empty");
    w.field("link");
    w.write_none();
    w.end_struct();
    w.end_newtype();
  }
  w.end_struct();
  w.end_newtype();
  w.field("layout_customized");
  w.write_bool(false);
  w.end_struct();
  w.end_list();
  w.field("active_stack");
  ASSERT_TRUE(w.begin_list());
  w.write_string("U");
  w.end_list();
  w.field("active");
  ASSERT_TRUE(w.begin_some());
  w.write_string("U");
  w.end_some();
  w.end_struct();
  EXPECT_EQ(w.text(),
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
  EXPECT_TRUE(parse_ron(w.text()));
}

TEST(RonWriter, CompactLayout) {
  RonWriter w(RonStyle::Compact);
  ASSERT_TRUE(w.begin_struct());
  w.field("tabs");
  ASSERT_TRUE(w.begin_list());
  ASSERT_TRUE(w.begin_struct());
  w.field("id");
  w.write_string("U");
  w.field("panes");
  ASSERT_TRUE(w.begin_newtype());
  ASSERT_TRUE(w.begin_newtype("Pane"));
  ASSERT_TRUE(w.begin_struct());
  w.field("content");
  w.write_ident("Empty");
  w.field("link");
  w.write_none();
  w.end_struct();
  w.end_newtype();
  w.end_newtype();
  w.end_struct();
  w.end_list();
  w.field("pair");
  ASSERT_TRUE(w.begin_tuple());
  w.write_i64(-1);
  w.write_u64(2);
  w.end_tuple();
  w.end_struct();
  EXPECT_EQ(w.text(),
            "(tabs:[(id:\"U\",panes:(Pane((content:Empty,link:None))))],pair:(-1,2))");
}

TEST(RonWriter, EmptyContainersMapsAndTuples) {
  RonWriter w;
  ASSERT_TRUE(w.begin_struct());
  w.field("list");
  ASSERT_TRUE(w.begin_list());
  w.end_list();
  w.field("map");
  ASSERT_TRUE(w.begin_map());
  w.write_string("Binance");
  w.write_string("0.5");
  ASSERT_TRUE(w.begin_tuple());
  w.write_ident("Okx");
  w.write_ident("Spot");
  w.end_tuple();
  ASSERT_TRUE(w.begin_list());
  w.end_list();
  w.end_map();
  w.field("empty_map");
  ASSERT_TRUE(w.begin_map());
  w.end_map();
  w.field("range");
  ASSERT_TRUE(w.begin_tuple("Range"));
  w.write_string("1");
  w.write_string("5");
  w.end_tuple();
  w.field("unit");
  w.write_unit();
  w.field("empty");
  ASSERT_TRUE(w.begin_struct());
  w.end_struct();
  w.end_struct();
  EXPECT_EQ(w.text(),
            "(\n"
            "    list: [],\n"
            "    map: {\n"
            "        \"Binance\": \"0.5\",\n"
            "        (Okx, Spot): [],\n"
            "    },\n"
            "    empty_map: {},\n"
            "    range: Range(\"1\", \"5\"),\n"
            "    unit: (),\n"
            "    empty: (),\n"
            ")");
}

TEST(RonWriter, RefusesNestingBeyondTheLimit) {
  RonWriter w;
  for (int i = 0; i < 128; ++i) ASSERT_TRUE(w.begin_list());
  auto r = w.begin_list();
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().to_string(), "Exceeded recursion limit");
}

TEST(RonWriter, FloatAndStringForms) {
  struct Case {
    double value;
    const char* text;
  };
  for (auto [value, text] : {Case{1, "1.0"}, Case{0.5, "0.5"}, Case{-0.0, "-0.0"},
                             Case{1e20, "100000000000000000000.0"}, Case{1.5e-7, "0.00000015"},
                             Case{0.1, "0.1"}, Case{123.456, "123.456"},
                             Case{INFINITY, "inf"}, Case{-INFINITY, "-inf"},
                             Case{NAN, "NaN"}, Case{-NAN, "-NaN"}}) {
    EXPECT_EQ(ron_float_text(value), text) << text;
  }
  EXPECT_EQ(ron_float_text(0.1f), "0.1");
  EXPECT_EQ(ron_float_text(16777216.0f), "16777216.0");

  std::string s;
  append_ron_string(s, "say \"hi\" it's \\ \t\n\r\x01 \xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82");
  EXPECT_EQ(s, R"("say \"hi\" it\'s \\ \t\n\r\u{1} Привет")");
  std::string z;
  append_ron_string(z, std::string_view("a\0b\xC2\xA0", 5));
  EXPECT_EQ(z, R"("a\0b\u{a0}")");
  auto back = parse_ron(s);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->text, "say \"hi\" it's \\ \t\n\r\x01 Привет");
}

TEST(YamlFloatText, ShortestRoundTripForms) {
  struct Case {
    double value;
    const char* text;
  };
  for (auto [value, text] : {Case{1, "1.0"}, Case{0.5, "0.5"}, Case{1e20, "1e20"},
                             Case{1.5e-7, "1.5e-7"}, Case{0.0001, "0.0001"},
                             Case{1e16, "1e16"}, Case{1234567890123456.0, "1234567890123456.0"},
                             Case{INFINITY, ".inf"}, Case{-INFINITY, "-.inf"}, Case{NAN, ".nan"}}) {
    EXPECT_EQ(yaml_float_text(value), text) << text;
  }
  EXPECT_EQ(yaml_float_text(0.1f), "0.1");
}

}  // namespace
}  // namespace vantrell

#include <gtest/gtest.h>

#include <boost/describe.hpp>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "base/serde/codecs/json_value.h"
#include "base/serde/engine.h"
#include "base/serde/record.h"
#include "base/serde/serde.h"
#include "tests/support/param_name.h"

namespace yaml_engine_test {

enum class TimeUnit { Second, Minute, Hour, Day, Week, Month, Year };
BOOST_DESCRIBE_ENUM(TimeUnit, Second, Minute, Hour, Day, Week, Month, Year)
inline void serde_record(vantrell::serde::EnumBuilder<TimeUnit>& e) { e.name("TimeUnit"); }

struct Links {
  std::uint32_t count = 0;
  bool enabled = false;
};
BOOST_DESCRIBE_STRUCT(Links, (), (count, enabled))
inline void serde_record(vantrell::serde::RecordBuilder<Links>& r) {
  r.name("Links");
  r.field(&Links::enabled).defaulted();
}

struct Panes {
  Links links;
  std::optional<std::string> note;
  TimeUnit unit = TimeUnit::Minute;
  std::vector<std::string> names;
};
BOOST_DESCRIBE_STRUCT(Panes, (), (links, note, unit, names))
inline void serde_record(vantrell::serde::RecordBuilder<Panes>& r) {
  r.name("Panes");
  r.field(&Panes::links).defaulted();
  r.field(&Panes::unit).defaulted();
  r.field(&Panes::names).defaulted();
}

struct Config {
  Panes panes;
};
BOOST_DESCRIBE_STRUCT(Config, (), (panes))
inline void serde_record(vantrell::serde::RecordBuilder<Config>& r) {
  r.name("Config");
  r.field(&Config::panes).defaulted();
}

struct Single {
  std::string value;
};
BOOST_DESCRIBE_STRUCT(Single, (), (value))
inline void serde_record(vantrell::serde::RecordBuilder<Single>& r) {
  r.name("Single").shape(vantrell::serde::Shape::Newtype);
}
struct Range {
  std::string low;
  std::string high;
};
BOOST_DESCRIBE_STRUCT(Range, (), (low, high))
inline void serde_record(vantrell::serde::RecordBuilder<Range>& r) {
  r.name("Range").shape(vantrell::serde::Shape::Tuple);
}
struct ValueOrRange : std::variant<Single, Range> {
  using variant::variant;
};
inline void serde_record(vantrell::serde::VariantBuilder<ValueOrRange>& v) {
  v.name("ValueOrRange");
}

struct Preset {
  std::vector<ValueOrRange> values;
  double ratio = 0.5;
  std::string price;
};
BOOST_DESCRIBE_STRUCT(Preset, (), (values, ratio, price))
inline void serde_record(vantrell::serde::RecordBuilder<Preset>& r) { r.name("Preset"); }

}  // namespace yaml_engine_test

namespace vantrell {
namespace {

using namespace yaml_engine_test;

template <class T>
std::expected<T, SerdeError> read_yaml(std::string_view text) {
  T value{};
  auto st = serde::yaml_engine().read(text, serde::type_desc<T>(), &value);
  if (!st) return std::unexpected(st.error());
  return value;
}

template <class T>
std::expected<std::string, SerdeError> write_yaml(const T& value) {
  return serde::yaml_engine().write(serde::type_desc<T>(), &value);
}

TEST(YamlEngine, ReadsRecordsByTheReadingRules) {
  auto c = read_yaml<Config>(
      "panes:\n"
      "  links: {count: 0x10}\n"
      "  Links: whatever\n"
      "  extra: {deep: [1, {x: *a}]}\n"
      "  note: ~\n"
      "  unit: !Hour\n"
      "  names: [a, 'b']\n");
  // The alias in a skipped value names no anchor: the parse itself fails.
  ASSERT_FALSE(c);
  EXPECT_EQ(c.error().to_string(), "unknown anchor at line 4 column 25");

  auto ok = read_yaml<Config>(
      "base: &b Hour\n"
      "panes:\n"
      "  links: {count: 0x10}\n"
      "  Links: whatever\n"
      "  extra: {deep: [1, {x: y}]}\n"
      "  note: ~\n"
      "  unit: *b\n"
      "  names: [a, 'b']\n");
  ASSERT_TRUE(ok) << ok.error().to_string();
  EXPECT_EQ(ok->panes.links.count, 16u);
  EXPECT_FALSE(ok->panes.note);
  EXPECT_EQ(ok->panes.unit, TimeUnit::Hour);
  EXPECT_EQ(ok->panes.names, (std::vector<std::string>{"a", "b"}));

  auto empty_links = read_yaml<Config>("panes:\n  links:\n");
  ASSERT_FALSE(empty_links);
  EXPECT_EQ(empty_links.error().to_string(),
            "panes.links: missing field `count` at line 2 column 9");
  auto quoted_null = read_yaml<Config>("panes:\n  note: 'null'\n");
  ASSERT_TRUE(quoted_null);
  EXPECT_EQ(quoted_null->panes.note, "null");
  auto tagged = read_yaml<Config>("panes:\n  unit: !Hour ~\n");
  ASSERT_TRUE(tagged) << tagged.error().to_string();
  EXPECT_EQ(tagged->panes.unit, TimeUnit::Hour);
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

class YamlEngineErrors : public testing::TestWithParam<ErrorCase> {};

TEST_P(YamlEngineErrors, ReportsPathMessageAndPlace) {
  auto c = read_yaml<Config>(GetParam().text);
  ASSERT_FALSE(c) << GetParam().text;
  EXPECT_EQ(c.error().to_string(), GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Config, YamlEngineErrors,
    testing::Values(
        ErrorCase{"a: 1\n---\nb: 2\n",
                  "deserializing from YAML containing more than one document is not supported"},
        ErrorCase{"panes:\n  links: ~\n",
                  "panes.links: invalid type: unit value, expected struct Links at line 2 column 10"},
        ErrorCase{"panes:\n  links: [1]\n",
                  "panes.links: invalid type: sequence, expected struct Links at line 2 column 10"},
        ErrorCase{"panes:\n  links: {count: '5'}\n",
                  "panes.links.count: invalid type: string \"5\", expected u32 at line 2 column 18"},
        ErrorCase{"panes:\n  links: {count: 010}\n",
                  "panes.links.count: invalid type: string \"010\", expected u32 at line 2 column 18"},
        ErrorCase{"panes:\n  links: {count: 4294967296}\n",
                  "panes.links.count: invalid value: integer `4294967296`, expected u32 at line 2 "
                  "column 18"},
        ErrorCase{"panes:\n  links: {count: 1, enabled: yes}\n",
                  "panes.links.enabled: invalid type: string \"yes\", expected a boolean at line 2 "
                  "column 30"},
        ErrorCase{"panes:\n  links: {count: 1, count: 1}\n",
                  "panes.links: duplicate field `count` at line 2 column 10"},
        ErrorCase{"panes:\n  unit: hour\n",
                  "panes.unit: unknown variant `hour`, expected one of `Second`, `Minute`, "
                  "`Hour`, `Day`, `Week`, `Month`, `Year` at line 2 column 9"},
        ErrorCase{"panes:\n  unit: {Hour: 1}\n",
                  "panes.unit: invalid type: map, expected a YAML tag starting with '!' at line 2 "
                  "column 9"},
        ErrorCase{"panes:\n  unit: !Hour 5\n",
                  "panes.unit: invalid value: string \"5\", expected null at line 2 column 9"},
        ErrorCase{"panes:\n  names: [a, [b]]\n",
                  "panes.names[1]: invalid type: sequence, expected a string at line 2 column 14"},
        ErrorCase{"panes: [\n", "did not find expected node content at line 2 column 1, while "
                                "parsing a flow node"}),
    [](const auto& info) { return vantrell::test::readable_param_name(info.param.error, info.index); });

TEST(YamlEngine, EmptyDocument) {
  // A record reads an empty document as a mapping without entries; other roots find no value.
  auto config = read_yaml<Config>("");
  ASSERT_TRUE(config) << config.error().to_string();
  EXPECT_EQ(config->panes.links.count, 0u);
  EXPECT_EQ(read_yaml<Links>("# nothing\n").error().to_string(), "missing field `count`");
  EXPECT_EQ(read_yaml<std::vector<std::string>>("").error().to_string(),
            "EOF while parsing a value");
}

TEST(YamlEngine, NestingBudgetIs128) {
  // The record and `panes` take two levels, so 126 flow levels below them reach the limit.
  std::string ok = "panes:\n  extra: " + std::string(126, '[') + std::string(126, ']') + "\n";
  EXPECT_TRUE(read_yaml<Config>(ok));
  // Deeper flow nesting is refused before the text reaches libyaml, skipped or not.
  std::string deep = "panes:\n  extra: " + std::string(129, '[') + std::string(129, ']') + "\n";
  auto refused = read_yaml<Config>(deep);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().to_string(), "recursion limit exceeded at line 2 column 138");
  std::string huge(100000, '[');
  EXPECT_FALSE(read_yaml<Config>(huge));
  // Brackets in quoted scalars, comments and block scalars are text, not nesting.
  std::string text = "panes:\n  extra: '" + std::string(200, '[') + "'\n  more: \"" +
                     std::string(200, '{') + "\" # " + std::string(200, '[') +
                     "\n  block: |\n    " + std::string(200, '[') + "\n";
  auto quoted = read_yaml<Config>(text);
  EXPECT_TRUE(quoted) << quoted.error().to_string();
  auto v = read_yaml<std::vector<std::vector<std::vector<std::string>>>>("[[[x]]]");
  ASSERT_TRUE(v) << v.error().to_string();
  EXPECT_EQ((*v)[0][0][0], "x");
}

// A document nested `levels` deep: the record is level 1 and the skipped value `extra` holds
// the rest, written in flow style, as compact block sequences or as block mappings.
std::string nested_document(const std::string& form, std::size_t levels) {
  std::size_t inner = levels - 1;
  std::string text = "count: 1\nextra:";
  if (form == "flow") return text + " " + std::string(inner, '[') + std::string(inner, ']') + "\n";
  if (form == "block sequences") {
    text += "\n";
    for (std::size_t i = 0; i < inner; ++i) text += "- ";
    return text + "x\n";
  }
  for (std::size_t i = 0; i < inner; ++i) {
    text += "\n" + std::string(2 * (i + 1), ' ') + "k:";
  }
  return text + " 1\n";
}

TEST(YamlEngine, NestingLimitCountsEveryCollection) {
  struct Case {
    std::string form;
    std::size_t levels;
    bool ok;
  };
  const Case cases[] = {
      {"flow", 127, true},
      {"flow", 128, true},
      {"flow", 129, false},
      {"block sequences", 127, true},
      {"block sequences", 128, true},
      {"block sequences", 129, false},
      {"block mappings", 127, true},
      {"block mappings", 128, true},
      {"block mappings", 129, false},
  };
  for (const Case& c : cases) {
    auto r = read_yaml<Links>(nested_document(c.form, c.levels));
    if (c.ok) {
      ASSERT_TRUE(r) << c.form << " " << c.levels << ": " << r.error().to_string();
      EXPECT_EQ(r->count, 1u);
    } else {
      ASSERT_FALSE(r) << c.form << " " << c.levels;
      EXPECT_EQ(r.error().to_string().rfind("recursion limit exceeded at line ", 0), 0u)
          << c.form << " " << c.levels << ": " << r.error().to_string();
    }
  }
  // The position is that of the first collection past the limit.
  EXPECT_EQ(read_yaml<Links>(nested_document("flow", 129)).error().to_string(),
            "recursion limit exceeded at line 2 column 135");
}

// The kept-whole value reads any shape: exactly 128 levels of every form are read, 129 refused.
TEST(YamlEngine, NestingLimitIsExactForAKeptWholeValue) {
  auto flow = [](std::size_t n) { return std::string(n, '[') + std::string(n, ']'); };
  auto flow_maps = [](std::size_t n) {
    std::string t;
    for (std::size_t i = 0; i < n; ++i) t += "{a: ";
    return t + "1" + std::string(n, '}');
  };
  auto block_maps = [](std::size_t n) {
    std::string t;
    for (std::size_t i = 0; i < n; ++i) t += std::string(2 * i, ' ') + "k:\n";
    return t + std::string(2 * n, ' ') + "1\n";
  };
  auto forms = [&](std::size_t n) {
    return std::vector<std::pair<std::string, std::string>>{
        {"flow sequences", flow(n)},
        {"after a document start", "--- " + flow(n) + "\n"},
        {"flow mappings", flow_maps(n)},
        {"block mappings", block_maps(n)},
        {"block sequence around flow", "- " + flow(n - 1) + "\n"},
        {"through an alias", "a: &x " + flow(n - 2) + "\nb: [*x]\n"},
    };
  };
  for (std::size_t levels : {std::size_t{128}, std::size_t{129}}) {
    for (const auto& [form, text] : forms(levels)) {
      auto r = vantrell::from_bytes<vantrell::JsonValue>(vantrell::Format::Yaml, text);
      if (levels == 128) {
        EXPECT_TRUE(r) << form << ": " << r.error().to_string();
      } else {
        ASSERT_FALSE(r) << form;
        EXPECT_NE(r.error().to_string().find("recursion limit exceeded at line "),
                  std::string::npos)
            << form << ": " << r.error().to_string();
      }
    }
  }
}

TEST(YamlEngine, WritesBlockStyleAndReadsItBack) {
  Preset p;
  p.values = {ValueOrRange(Single{"1"}), ValueOrRange(Range{"1", "5"})};
  p.ratio = 1;
  p.price = "0.10";
  auto text = write_yaml(p);
  ASSERT_TRUE(text) << text.error().to_string();
  EXPECT_EQ(*text,
            "values:\n"
            "- !Single '1'\n"
            "- !Range\n"
            "  - '1'\n"
            "  - '5'\n"
            "ratio: 1.0\n"
            "price: '0.10'\n");
  auto back = read_yaml<Preset>(*text);
  ASSERT_TRUE(back) << back.error().to_string();
  ASSERT_EQ(back->values.size(), 2u);
  EXPECT_EQ(std::get<Single>(back->values[0]).value, "1");
  EXPECT_EQ(std::get<Range>(back->values[1]).high, "5");
  EXPECT_EQ(back->price, "0.10");

  Config c;
  c.panes.note = std::nullopt;
  c.panes.unit = TimeUnit::Week;
  auto config_text = write_yaml(c);
  ASSERT_TRUE(config_text);
  EXPECT_EQ(*config_text,
            "panes:\n"
            "  links:\n"
            "    count: 0\n"
            "    enabled: false\n"
            "  note: null\n"
            "  unit: Week\n"
            "  names: []\n");
}

// Every parameterised case prints its parameter readably, so its name is the same on every run.
TEST(ParamNames, EveryParameterPrintsReadably) {
  EXPECT_EQ(vantrell::test::params_printed_as_bytes(), std::vector<std::string>{});
}

}  // namespace
}  // namespace vantrell

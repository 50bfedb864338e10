// The value forms every settings record follows in YAML, RON and MessagePack, checked on one
// small record that holds each kind of value a settings record can hold.
#include <gtest/gtest.h>

#include <boost/describe.hpp>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "base/decimal/decimal.h"
#include "base/serde/codecs/decimal.h"
#include "base/serde/serde.h"

namespace settings_forms_test {

using vantrell::Decimal;
using vantrell::Format;
using vantrell::serde::EnumBuilder;
using vantrell::serde::RecordBuilder;
using vantrell::serde::VariantBuilder;

enum class CurrencyType : std::uint8_t { Base, Quote, Lots };
BOOST_DESCRIBE_ENUM(CurrencyType, Base, Quote, Lots)
inline void serde_record(EnumBuilder<CurrencyType>& e) {
  e.name("CurrencyType");
}

enum class TimeUnit : std::uint8_t { Second, Minute, Hour, Day, Week, Month, Year };
BOOST_DESCRIBE_ENUM(TimeUnit, Second, Minute, Hour, Day, Week, Month, Year)
inline void serde_record(EnumBuilder<TimeUnit>& e) {
  e.name("TimeUnit");
}

// Both fields required.
struct TimeFrame {
  TimeUnit unit = TimeUnit::Minute;
  std::uint32_t interval = 1;
  friend bool operator==(const TimeFrame&, const TimeFrame&) = default;
};
BOOST_DESCRIBE_STRUCT(TimeFrame, (), (unit, interval))
inline void serde_record(RecordBuilder<TimeFrame>& r) {
  r.name("TimeFrame");
}

// An enumeration with data: a level as a number or a named preset.
struct Level {
  std::uint32_t value = 0;
  friend bool operator==(const Level&, const Level&) = default;
};
BOOST_DESCRIBE_STRUCT(Level, (), (value))
inline void serde_record(RecordBuilder<Level>& r) {
  r.name("Level").shape(vantrell::serde::Shape::Newtype);
}
struct Preset {
  std::string value;
  friend bool operator==(const Preset&, const Preset&) = default;
};
BOOST_DESCRIBE_STRUCT(Preset, (), (value))
inline void serde_record(RecordBuilder<Preset>& r) {
  r.name("Preset").shape(vantrell::serde::Shape::Newtype);
}
struct Mark : std::variant<Level, Preset> {
  using variant::variant;
};
inline void serde_record(VariantBuilder<Mark>& v) {
  v.name("Mark");
}

// The stand-in settings record: one field of every value form, in declared order.
struct Form {
  bool enabled = true;                         // flag, own default true
  std::uint16_t count = 3;                     // integer, own default
  Decimal limit = Decimal(50);                 // exact decimal, own default
  std::string title;                           // text, required
  std::optional<std::string> note;             // optional
  CurrencyType currency = CurrencyType::Base;  // unit enum, own default
  Mark mark = Level{1};                        // data enum, own default
  std::vector<std::string> names;              // list, own default (empty)
  TimeFrame time_frame{TimeUnit::Minute, 5};   // nested record, own default
  friend bool operator==(const Form& a, const Form& b) {
    return a.enabled == b.enabled && a.count == b.count && a.limit == b.limit &&
           a.title == b.title && a.note == b.note && a.currency == b.currency &&
           static_cast<const std::variant<Level, Preset>&>(a.mark) ==
               static_cast<const std::variant<Level, Preset>&>(b.mark) &&
           a.names == b.names && a.time_frame == b.time_frame;
  }
};
BOOST_DESCRIBE_STRUCT(Form, (),
                      (enabled, count, limit, title, note, currency, mark, names, time_frame))
inline void serde_record(RecordBuilder<Form>& r) {
  r.name("Form");
  r.field(&Form::enabled).defaulted(true);
  r.field(&Form::count).defaulted(std::uint16_t{3});
  r.field(&Form::limit).defaulted();
  r.field(&Form::currency).defaulted();
  r.field(&Form::mark).defaulted();
  r.field(&Form::names).defaulted();
  r.field(&Form::time_frame).defaulted();
}

// A record with every field defaulted, and one that holds it, for the empty and null forms of a
// nested record.
struct Visibility {
  bool header = true;
  bool trading_locker = true;
  friend bool operator==(const Visibility&, const Visibility&) = default;
};
BOOST_DESCRIBE_STRUCT(Visibility, (), (header, trading_locker))
inline void serde_record(RecordBuilder<Visibility>& r) {
  r.name("Visibility").all_defaulted();
}

struct Outer {
  Visibility visibility;
  std::uint32_t after = 0;
};
BOOST_DESCRIBE_STRUCT(Outer, (), (visibility, after))
inline void serde_record(RecordBuilder<Outer>& r) {
  r.name("Outer");
}

}  // namespace settings_forms_test

namespace {

using namespace settings_forms_test;

std::string bytes(std::initializer_list<int> b) {
  std::string s;
  for (int x : b) s += static_cast<char>(x);
  return s;
}
// A MessagePack string.
std::string mp(std::string_view text) {
  std::string s(1, static_cast<char>(0xa0 | text.size()));
  return s + std::string(text);
}

template <class T>
std::string error_of(Format format, const std::string& in) {
  auto r = vantrell::from_bytes<T>(format, in);
  return r ? std::string("ok") : r.error().to_string();
}

Form sample() {
  Form f;
  f.enabled = false;
  f.count = 65535;
  f.limit = *Decimal::from_str("0.10");
  f.title = "Книга: BTC";
  f.note = "n";
  f.currency = CurrencyType::Quote;
  f.mark = Preset{"wide"};
  f.names = {"a", "b"};
  f.time_frame = {TimeUnit::Hour, 4};
  return f;
}

TEST(SettingsFormsWrite, YamlIsAMappingInDeclaredOrder) {
  Form f = sample();
  f.note.reset();
  auto out = vantrell::to_bytes(Format::Yaml, f);
  ASSERT_TRUE(out) << out.error().to_string();
  EXPECT_EQ(*out,
            "enabled: false\n"
            "count: 65535\n"
            "limit: '0.10'\n"
            "title: 'Книга: BTC'\n"
            "note: null\n"
            "currency: Quote\n"
            "mark: !Preset wide\n"
            "names:\n"
            "- a\n"
            "- b\n"
            "time_frame:\n"
            "  unit: Hour\n"
            "  interval: 4\n");
}

TEST(SettingsFormsWrite, RonIsANamedFieldRecordWithoutItsName) {
  auto out = vantrell::to_bytes(Format::Ron, sample());
  ASSERT_TRUE(out) << out.error().to_string();
  EXPECT_EQ(*out,
            "(\n"
            "    enabled: false,\n"
            "    count: 65535,\n"
            "    limit: \"0.10\",\n"
            "    title: \"Книга: BTC\",\n"
            "    note: Some(\"n\"),\n"
            "    currency: Quote,\n"
            "    mark: Preset(\"wide\"),\n"
            "    names: [\n"
            "        \"a\",\n"
            "        \"b\",\n"
            "    ],\n"
            "    time_frame: (\n"
            "        unit: Hour,\n"
            "        interval: 4,\n"
            "    ),\n"
            ")");
}

TEST(SettingsFormsWrite, MsgPackIsAMapPerRecordInDeclaredOrder) {
  Form f = sample();
  f.note.reset();
  f.title = "t";
  f.names = {"a"};
  f.limit = Decimal(7);
  EXPECT_EQ(vantrell::to_msgpack(f), bytes({0x89}) + mp("enabled") + bytes({0xc2}) + mp("count") +
                                         bytes({0xcd, 0xff, 0xff}) + mp("limit") + mp("7") +
                                         mp("title") + mp("t") + mp("note") + bytes({0xc0}) +
                                         mp("currency") + mp("Quote") + mp("mark") + bytes({0x81}) +
                                         mp("Preset") + mp("wide") + mp("names") + bytes({0x91}) +
                                         mp("a") + mp("time_frame") + bytes({0x82}) + mp("unit") +
                                         mp("Hour") + mp("interval") + bytes({0x04}));
}

TEST(SettingsFormsWrite, DecimalsAreAlwaysQuotedTextInYaml) {
  Form f;
  f.title = "t";
  auto out = vantrell::to_bytes(Format::Yaml, f);
  ASSERT_TRUE(out) << out.error().to_string();
  EXPECT_NE(out->find("limit: '50'\n"), std::string::npos) << *out;
  EXPECT_NE(out->find("note: null\n"), std::string::npos) << *out;
  EXPECT_NE(out->find("mark: !Level 1\n"), std::string::npos) << *out;
  EXPECT_NE(out->find("names: []\n"), std::string::npos) << *out;
}

// Per-exchange maps are text-keyed: braces with quoted keys in RON.
TEST(SettingsFormsRead, RonMapsHaveQuotedKeysInBraces) {
  using Map = std::map<std::string, std::uint32_t>;
  auto out = vantrell::to_bytes(Format::Ron, Map{{"Okx", 1}});
  ASSERT_TRUE(out) << out.error().to_string();
  EXPECT_EQ(*out, "{\n    \"Okx\": 1,\n}");
  auto back = vantrell::from_bytes<Map>(Format::Ron, "{\"Okx\": 1, \"Bybit\": 2}");
  ASSERT_TRUE(back) << back.error().to_string();
  EXPECT_EQ(*back, (Map{{"Okx", 1}, {"Bybit", 2}}));
}

TEST(SettingsFormsRead, EveryFormRoundTrips) {
  for (Format format : {Format::Yaml, Format::Ron, Format::MessagePack}) {
    for (bool with_note : {true, false}) {
      Form f = sample();
      if (!with_note) f.note.reset();
      auto text = vantrell::to_bytes(format, f);
      ASSERT_TRUE(text) << text.error().to_string();
      auto back = vantrell::from_bytes<Form>(format, *text);
      ASSERT_TRUE(back) << static_cast<int>(format) << ": " << back.error().to_string();
      EXPECT_EQ(*back, f) << static_cast<int>(format);
    }
  }
}

// Each case: a form, an input, and either a check on the record read or the error expected.
struct ReadCase {
  const char* what;
  Format format;
  std::string in;
  std::function<bool(const Form&)> check;
  std::string error;  // empty when the read succeeds
};

template <std::size_t N>
void run(const ReadCase (&cases)[N]) {
  for (const auto& c : cases) {
    auto r = vantrell::from_bytes<Form>(c.format, c.in);
    if (c.error.empty()) {
      EXPECT_TRUE(r && c.check(*r)) << c.what << ": " << (r ? "" : r.error().to_string());
    } else {
      EXPECT_EQ(r ? std::string("ok") : r.error().to_string(), c.error) << c.what;
    }
  }
}

bool is_defaults(const Form& f) {
  return f.enabled && f.count == 3 && f.limit == Decimal(50) && f.title == "t" && !f.note &&
         f.currency == CurrencyType::Base && std::get<Level>(f.mark).value == 1 &&
         f.names.empty() && f.time_frame == TimeFrame{TimeUnit::Minute, 5};
}

TEST(SettingsFormsRead, Yaml) {
  const ReadCase cases[] = {
      {"absent fields take their defaults", Format::Yaml, "title: t\n", is_defaults, ""},
      {"decimal as quoted text", Format::Yaml, "title: t\nlimit: '0.10'\n",
       [](const Form& f) { return f.limit.to_string() == "0.10"; }, ""},
      {"decimal as plain text", Format::Yaml, "title: t\nlimit: 12.5\n",
       [](const Form& f) { return f.limit == *Decimal::from_str("12.5"); }, ""},
      {"decimal in scientific text", Format::Yaml, "title: t\nlimit: '1.5e3'\n",
       [](const Form& f) { return f.limit == Decimal(1500); }, ""},
      {"decimal as an integer", Format::Yaml, "title: t\nlimit: 7\n",
       [](const Form& f) { return f.limit == Decimal(7); }, ""},
      {"decimal as a plain number with a fraction", Format::Yaml, "title: t\nlimit: 0.1\n",
       [](const Form& f) { return f.limit.to_string() == "0.1"; }, ""},
      {"decimal as a plain number in scientific notation", Format::Yaml,
       "title: t\nlimit: 2.5e-3\n", [](const Form& f) { return f.limit.to_string() == "0.0025"; },
       ""},
      {"quoted key", Format::Yaml, "'title': t\n\"enabled\": false\n",
       [](const Form& f) { return f.title == "t" && !f.enabled; }, ""},
      {"key compared with its case", Format::Yaml, "Title: t\n", nullptr, "missing field `title`"},
      {"decimal that is no number", Format::Yaml, "title: t\nlimit: abc\n", nullptr,
       "limit: Invalid decimal: unknown character at line 2 column 8"},
      {"optional null", Format::Yaml, "title: t\nnote: null\n",
       [](const Form& f) { return !f.note; }, ""},
      {"optional tilde", Format::Yaml, "title: t\nnote: ~\n", [](const Form& f) { return !f.note; },
       ""},
      {"optional Null", Format::Yaml, "title: t\nnote: Null\n",
       [](const Form& f) { return !f.note; }, ""},
      {"optional NULL", Format::Yaml, "title: t\nnote: NULL\n",
       [](const Form& f) { return !f.note; }, ""},
      {"optional empty", Format::Yaml, "title: t\nnote:\n", [](const Form& f) { return !f.note; },
       ""},
      {"optional quoted null is text", Format::Yaml, "title: t\nnote: 'null'\n",
       [](const Form& f) { return f.note == "null"; }, ""},
      {"optional present", Format::Yaml, "title: t\nnote: x\n",
       [](const Form& f) { return f.note == "x"; }, ""},
      {"text scalar that looks like a number", Format::Yaml, "title: 123\n",
       [](const Form& f) { return f.title == "123"; }, ""},
      {"unit enum by name", Format::Yaml, "title: t\ncurrency: Lots\n",
       [](const Form& f) { return f.currency == CurrencyType::Lots; }, ""},
      {"unit enum in lower case", Format::Yaml, "title: t\ncurrency: quote\n", nullptr,
       "currency: unknown variant `quote`, expected one of `Base`, `Quote`, `Lots` at line 2 "
       "column 11"},
      {"data enum tagged", Format::Yaml, "title: t\nmark: !Level 9\n",
       [](const Form& f) { return std::get<Level>(f.mark).value == 9; }, ""},
      {"list", Format::Yaml, "title: t\nnames:\n  - x\n  - y\n",
       [](const Form& f) {
         return f.names == std::vector<std::string>{"x", "y"};
       },
       ""},
      {"integer out of range", Format::Yaml, "title: t\ncount: 65536\n", nullptr,
       "count: invalid value: integer `65536`, expected u16 at line 2 column 8"},
      {"unknown key with nested value skipped", Format::Yaml,
       "enabled: false\nextra:\n  a:\n    b: [1, {c: 2}]\n  d: x\ntitle: t\n",
       [](const Form& f) { return !f.enabled && f.title == "t"; }, ""},
      {"duplicate field", Format::Yaml, "title: t\ntitle: u\n", nullptr, "duplicate field `title`"},
      {"missing required field", Format::Yaml, "enabled: true\n", nullptr, "missing field `title`"},
      {"sequence key", Format::Yaml, "title: t\n[a]: 1\n", nullptr,
       "?: invalid type: sequence, expected field identifier at line 2 column 1"},
      {"record as a sequence", Format::Yaml, "- t\n", nullptr,
       "invalid type: sequence, expected struct Form"},
      {"time frame without interval", Format::Yaml, "title: t\ntime_frame:\n  unit: Hour\n",
       nullptr, "time_frame: missing field `interval` at line 3 column 3"},
      {"time frame without both", Format::Yaml, "title: t\ntime_frame: {}\n", nullptr,
       "time_frame: missing field `unit` at line 2 column 13"},
      {"time frame interval 0", Format::Yaml, "title: t\ntime_frame:\n  unit: Day\n  interval: 0\n",
       [](const Form& f) {
         return f.time_frame == TimeFrame{TimeUnit::Day, 0};
       },
       ""},
      {"time frame negative interval", Format::Yaml,
       "title: t\ntime_frame:\n  unit: Day\n  interval: -1\n", nullptr,
       "time_frame.interval: invalid value: integer `-1`, expected u32 at line 4 column 13"},
      {"time frame interval too large", Format::Yaml,
       "title: t\ntime_frame:\n  unit: Day\n  interval: 4294967296\n", nullptr,
       "time_frame.interval: invalid value: integer `4294967296`, expected u32 at line 4 column "
       "13"},
      {"time unit in lower case", Format::Yaml,
       "title: t\ntime_frame:\n  unit: minute\n  interval: 1\n", nullptr,
       "time_frame.unit: unknown variant `minute`, expected one of `Second`, `Minute`, `Hour`, "
       "`Day`, `Week`, `Month`, `Year` at line 3 column 9"},
      {"anchors and aliases", Format::Yaml,
       "base: &tf\n  unit: Week\n  interval: 2\ntitle: t\ntime_frame: *tf\n",
       [](const Form& f) {
         return f.time_frame == TimeFrame{TimeUnit::Week, 2};
       },
       ""},
  };
  run(cases);
}

TEST(SettingsFormsRead, Ron) {
  const ReadCase cases[] = {
      {"absent fields take their defaults", Format::Ron, "(title: \"t\")", is_defaults, ""},
      {"record name before the parenthesis", Format::Ron, "Form(title: \"t\")", is_defaults, ""},
      {"another record name", Format::Ron, "General(title: \"t\")", nullptr,
       "1:1-1:8: Expected struct `Form` but found `General`"},
      {"comments and blanks between tokens", Format::Ron,
       "/* a */ ( // b\n title /* c */ : \"t\" , )", is_defaults, ""},
      {"optional None", Format::Ron, "(title: \"t\", note: None)",
       [](const Form& f) { return !f.note; }, ""},
      {"optional Some", Format::Ron, "(title: \"t\", note: Some(\"x\"))",
       [](const Form& f) { return f.note == "x"; }, ""},
      {"bare optional without implicit some", Format::Ron, "(title: \"t\", note: \"x\")", nullptr,
       "1:20: Expected option"},
      {"bare optional with implicit some", Format::Ron,
       "#![enable(implicit_some)]\n(title: \"t\", note: \"x\")",
       [](const Form& f) { return f.note == "x"; }, ""},
      {"decimal as string", Format::Ron, "(title: \"t\", limit: \"2.50\")",
       [](const Form& f) { return f.limit.to_string() == "2.50"; }, ""},
      {"unit enum bare", Format::Ron, "(title: \"t\", currency: Lots)",
       [](const Form& f) { return f.currency == CurrencyType::Lots; }, ""},
      {"unit enum in lower case", Format::Ron, "(title: \"t\", currency: quote)", nullptr,
       "1:29: Unexpected variant named `quote` in enum `CurrencyType`, expected one of `Base`, "
       "`Quote`, or `Lots` instead"},
      {"data enum", Format::Ron, "(title: \"t\", mark: Level(9))",
       [](const Form& f) { return std::get<Level>(f.mark).value == 9; }, ""},
      {"list", Format::Ron, "(title: \"t\", names: [\"x\", \"y\",])",
       [](const Form& f) {
         return f.names == std::vector<std::string>{"x", "y"};
       },
       ""},
      {"nested record with its name", Format::Ron,
       "(title: \"t\", time_frame: TimeFrame(unit: Day, interval: 0))",
       [](const Form& f) {
         return f.time_frame == TimeFrame{TimeUnit::Day, 0};
       },
       ""},
      {"nested record with another name", Format::Ron,
       "(title: \"t\", time_frame: Frame(unit: Day, interval: 0))", nullptr,
       "1:26-1:31: Expected struct `TimeFrame` but found `Frame`"},
      {"unknown field with nested value skipped", Format::Ron,
       "(enabled: false, extra: {\"a\": [(b: Some(1)), Foo(2)]}, title: \"t\")",
       [](const Form& f) { return !f.enabled && f.title == "t"; }, ""},
      {"duplicate field", Format::Ron, "(title: \"t\", title: \"u\")", nullptr,
       "1:19: Unexpected duplicate field named `title` in `Form`"},
      {"missing required field", Format::Ron, "(enabled: true)", nullptr,
       "1:15: Unexpected missing field named `title` in `Form`"},
      {"time frame without interval", Format::Ron, "(title: \"t\", time_frame: (unit: Hour))",
       nullptr, "1:37: Unexpected missing field named `interval` in `TimeFrame`"},
      {"time frame without both", Format::Ron, "(title: \"t\", time_frame: ())", nullptr,
       "1:27: Unexpected missing field named `unit` in `TimeFrame`"},
      {"time unit in lower case", Format::Ron,
       "(title: \"t\", time_frame: (unit: minute, interval: 1))", nullptr,
       "1:39: Unexpected variant named `minute` in enum `TimeUnit`, expected one of `Second`, "
       "`Minute`, `Hour`, `Day`, `Week`, `Month`, or `Year` instead"},
      {"time frame negative interval", Format::Ron,
       "(title: \"t\", time_frame: (unit: Day, interval: -1))", nullptr,
       "1:48-1:50: Integer is out of bounds"},
  };
  run(cases);
}

TEST(SettingsFormsRead, MsgPack) {
  const std::string title = mp("title") + mp("t");
  const ReadCase cases[] = {
      {"absent fields take their defaults", Format::MessagePack, bytes({0x81}) + title, is_defaults,
       ""},
      {"field names as bytes", Format::MessagePack,
       bytes({0x81, 0xc4, 0x05, 't', 'i', 't', 'l', 'e'}) + mp("t"), is_defaults, ""},
      {"field by position", Format::MessagePack,
       bytes({0x82, 0x03}) + mp("t") + bytes({0x00, 0xc2}),
       [](const Form& f) { return !f.enabled && f.title == "t"; }, ""},
      {"position beyond the last field skipped", Format::MessagePack,
       bytes({0x82, 0x09, 0x91, 0x81, 0x01, 0x02}) + title, is_defaults, ""},
      {"unknown name with nested value skipped", Format::MessagePack,
       bytes({0x82}) + mp("x") + bytes({0x81, 0x01, 0x92, 0x80, 0xc0}) + title, is_defaults, ""},
      {"integer of another width", Format::MessagePack,
       bytes({0x82}) + title + mp("count") + bytes({0xcf, 0, 0, 0, 0, 0, 0, 0x01, 0x00}),
       [](const Form& f) { return f.count == 256; }, ""},
      {"integer that does not fit", Format::MessagePack,
       bytes({0x82}) + title + mp("count") + bytes({0xce, 0, 1, 0, 0}), nullptr,
       "invalid value: integer `65536`, expected u16"},
      {"decimal as string", Format::MessagePack, bytes({0x82}) + title + mp("limit") + mp("0.5"),
       [](const Form& f) { return f.limit == *Decimal::from_str("0.5"); }, ""},
      {"optional nil", Format::MessagePack, bytes({0x82}) + title + mp("note") + bytes({0xc0}),
       [](const Form& f) { return !f.note; }, ""},
      {"unit enum by name", Format::MessagePack,
       bytes({0x82}) + title + mp("currency") + mp("Lots"),
       [](const Form& f) { return f.currency == CurrencyType::Lots; }, ""},
      {"unit enum by position", Format::MessagePack,
       bytes({0x82}) + title + mp("currency") + bytes({0x02}),
       [](const Form& f) { return f.currency == CurrencyType::Lots; }, ""},
      {"unit enum as a map from name to nil", Format::MessagePack,
       bytes({0x82}) + title + mp("currency") + bytes({0x81}) + mp("Quote") + bytes({0xc0}),
       [](const Form& f) { return f.currency == CurrencyType::Quote; }, ""},
      {"unit enum as a map from position to nil", Format::MessagePack,
       bytes({0x82}) + title + mp("currency") + bytes({0x81, 0x01, 0xc0}),
       [](const Form& f) { return f.currency == CurrencyType::Quote; }, ""},
      {"unit enum position out of range", Format::MessagePack,
       bytes({0x82}) + title + mp("currency") + bytes({0x03}), nullptr,
       "invalid value: integer `3`, expected variant index 0 <= i < 3"},
      {"unit enum in lower case", Format::MessagePack,
       bytes({0x82}) + title + mp("currency") + mp("quote"), nullptr,
       "unknown variant `quote`, expected one of `Base`, `Quote`, `Lots`"},
      {"data enum as a one-entry map", Format::MessagePack,
       bytes({0x82}) + title + mp("mark") + bytes({0x81}) + mp("Level") + bytes({0x09}),
       [](const Form& f) { return std::get<Level>(f.mark).value == 9; }, ""},
      {"list", Format::MessagePack,
       bytes({0x82}) + title + mp("names") + bytes({0x92}) + mp("x") + mp("y"),
       [](const Form& f) {
         return f.names == std::vector<std::string>{"x", "y"};
       },
       ""},
      {"nested record as an array", Format::MessagePack,
       bytes({0x82}) + title + mp("time_frame") + bytes({0x92}) + mp("Day") + bytes({0x00}),
       [](const Form& f) {
         return f.time_frame == TimeFrame{TimeUnit::Day, 0};
       },
       ""},
      {"record as an array stopping early", Format::MessagePack,
       bytes({0x95, 0xc3, 0x05}) + mp("1") + mp("t") + bytes({0xc0}),
       [](const Form& f) {
         return f.count == 5 && f.limit == Decimal(1) && !f.note &&
                f.currency == CurrencyType::Base && f.time_frame == TimeFrame{TimeUnit::Minute, 5};
       },
       ""},
      {"record as an array that stops before an optional field", Format::MessagePack,
       bytes({0x94, 0xc3, 0x05}) + mp("1") + mp("t"), nullptr,
       "invalid length 4, expected struct Form with 9 elements"},
      {"record as an array before its required field", Format::MessagePack,
       bytes({0x93, 0xc3, 0x05}) + mp("1"), nullptr,
       "invalid length 3, expected struct Form with 9 elements"},
      {"record as an array one too long", Format::MessagePack,
       bytes({0x9a, 0xc3, 0x05}) + mp("1") + mp("t") + bytes({0xc0, 0x00, 0x81}) + mp("Level") +
           bytes({0x01, 0x90, 0x92, 0x00, 0x01, 0xc0}),
       nullptr, "array had incorrect length, expected 9"},
      {"time frame array of one", Format::MessagePack,
       bytes({0x82}) + title + mp("time_frame") + bytes({0x91}) + mp("Day"), nullptr,
       "invalid length 1, expected struct TimeFrame with 2 elements"},
      {"time frame array of three", Format::MessagePack,
       bytes({0x82}) + title + mp("time_frame") + bytes({0x93}) + mp("Day") + bytes({0x01, 0x01}),
       nullptr, "array had incorrect length, expected 2"},
      {"time frame map without interval", Format::MessagePack,
       bytes({0x82}) + title + mp("time_frame") + bytes({0x81}) + mp("unit") + mp("Hour"), nullptr,
       "missing field `interval`"},
      {"time frame empty map", Format::MessagePack,
       bytes({0x82}) + title + mp("time_frame") + bytes({0x80}), nullptr, "missing field `unit`"},
      {"duplicate field", Format::MessagePack, bytes({0x82}) + title + bytes({0x03}) + mp("u"),
       nullptr, "duplicate field `title`"},
      {"missing required field", Format::MessagePack, bytes({0x80}), nullptr,
       "missing field `title`"},
  };
  run(cases);
}

// An optional field in the array form: without a default it counts as required.
struct Noted {
  std::uint32_t id = 0;
  std::optional<std::string> note;
};
BOOST_DESCRIBE_STRUCT(Noted, (), (id, note))
inline void serde_record(RecordBuilder<Noted>& r) {
  r.name("Noted");
}

TEST(SettingsFormsRead, MsgPackArrayOptionalCountsAsRequired) {
  auto short_array = vantrell::from_msgpack<Noted>(bytes({0x91, 0x01}));
  EXPECT_EQ(short_array ? std::string("ok") : short_array.error().to_string(),
            "invalid length 1, expected struct Noted with 2 elements");
  auto map = vantrell::from_msgpack<Noted>(bytes({0x81, 0x00, 0x01}));
  ASSERT_TRUE(map) << map.error().to_string();
  EXPECT_FALSE(map->note);
}

TEST(SettingsFormsRead, NestedRecordEmptyAndNull) {
  struct Case {
    Format format;
    std::string in;
    std::string expected;  // "header/trading_locker/after" or the error
  };
  const Case cases[] = {
      {Format::Yaml, "visibility:\nafter: 2\n", "1/1/2"},
      {Format::Yaml, "visibility: ~\nafter: 2\n",
       "visibility: invalid type: unit value, expected struct Visibility at line 1 column 13"},
      {Format::Yaml, "visibility: null\nafter: 2\n",
       "visibility: invalid type: unit value, expected struct Visibility at line 1 column 13"},
      {Format::Yaml, "visibility: []\nafter: 2\n",
       "visibility: invalid type: sequence, expected struct Visibility at line 1 column 13"},
      {Format::Yaml, "visibility: {header: false}\nafter: 2\n", "0/1/2"},
      {Format::Yaml, "", "missing field `visibility`"},
      {Format::Yaml, "# only a comment\n", "missing field `visibility`"},
      {Format::Yaml, "---\n", "missing field `visibility` at line 2 column 1"},
      {Format::Yaml, "~\n", "invalid type: unit value, expected struct Outer"},
      {Format::Yaml, "- 1\n", "invalid type: sequence, expected struct Outer"},
      {Format::Ron, "(visibility: Visibility(), after: 2)", "1/1/2"},
      {Format::Ron, "(visibility: (trading_locker: false), after: 2)", "1/0/2"},
      {Format::MessagePack,
       bytes({0x82}) + mp("visibility") + bytes({0x80}) + mp("after") + bytes({0x02}), "1/1/2"},
      {Format::MessagePack,
       bytes({0x82}) + mp("visibility") + bytes({0xc4, 0x01, 0x00}) + mp("after") + bytes({0x02}),
       "invalid type: integer `0`, expected a boolean"},
      {Format::MessagePack,
       bytes({0x82}) + mp("visibility") + bytes({0xc0}) + mp("after") + bytes({0x02}),
       "invalid type: unit value, expected struct Visibility"},
  };
  for (const auto& c : cases) {
    auto r = vantrell::from_bytes<Outer>(c.format, c.in);
    std::string got = r ? std::to_string(r->visibility.header) + "/" +
                              std::to_string(r->visibility.trading_locker) + "/" +
                              std::to_string(r->after)
                        : r.error().to_string();
    EXPECT_EQ(got, c.expected) << c.in;
  }
}

TEST(SettingsFormsRead, NestingLimits) {
  auto yaml = [](int depth) {
    std::string s = "title: t\nextra: ";
    for (int i = 0; i < depth; ++i) s += "[";
    for (int i = 0; i < depth; ++i) s += "]";
    return s + "\n";
  };
  auto ron = [](int depth) {
    std::string s = "(title: \"t\", extra: ";
    for (int i = 0; i < depth; ++i) s += "[";
    for (int i = 0; i < depth; ++i) s += "]";
    return s + ")";
  };
  auto msgpack = [](int depth) {
    return bytes({0x82}) + mp("title") + mp("t") + mp("extra") +
           std::string(depth, static_cast<char>(0x91)) + bytes({0x90});
  };
  // The record itself is the first level; the skipped value's lists are the levels below it.
  EXPECT_EQ(error_of<Form>(Format::Yaml, yaml(127)), "ok");
  EXPECT_EQ(error_of<Form>(Format::Yaml, yaml(128)),
            "recursion limit exceeded at line 2 column 135");
  EXPECT_EQ(error_of<Form>(Format::Ron, ron(127)), "ok");
  EXPECT_EQ(error_of<Form>(Format::Ron, ron(128)), "1:148: Exceeded recursion limit");
  // MessagePack: the record, `depth` arrays and the empty one: 1024 levels at most.
  EXPECT_EQ(error_of<Form>(Format::MessagePack, msgpack(1022)), "ok");
  EXPECT_EQ(error_of<Form>(Format::MessagePack, msgpack(1023)), "depth limit exceeded");
}

}  // namespace

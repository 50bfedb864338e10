// The choice enums, exchange-keyed maps, override maps and value codecs that the settings
// sections share.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/serde/serde.h"
#include "core/storage/settings/overrides/overrides.h"
#include "core/storage/settings/shared/choices.h"
#include "core/storage/settings/shared/count.h"
#include "core/storage/settings/shared/duration.h"
#include "core/storage/settings/shared/exchange_map.h"

namespace shared_test {

using namespace vantrell::core::storage::settings::shared;
using testing::HasSubstr;
using vantrell::Format;
using vantrell::TimeDelta;

// A small record of each shared kind of field.
struct Sample {
  CurrencyType values_in = CurrencyType::Quote;
  SmartConnMode mode = SmartConnMode::Split;
  UserOrderTextAlign align = UserOrderTextAlign::Center;
  SmlOrderType order = SmlOrderType::Limit;
  std::map<ExchangeName, std::vector<int>> lists;
  TimeDelta ping = TimeDelta::seconds(60);
  std::uint64_t rows = 300;
  friend bool operator==(const Sample&, const Sample&) = default;
};
BOOST_DESCRIBE_STRUCT(Sample, (), (values_in, mode, align, order, lists, ping, rows))
void serde_record(vantrell::serde::RecordBuilder<Sample>& r) {
  r.name("Sample");
  r.all_defaulted();
  r.field(&Sample::lists).codec<ExchangeKeyedMap<std::vector<int>>>();
  r.field(&Sample::ping).codec<DurationSeconds>();
  r.field(&Sample::rows).codec<Usize>();
}

// A settings record with per-exchange records of its own type.
struct Section {
  int value = 0;
  OverrideMap<Section> exchange_overrides;
  friend bool operator==(const Section&, const Section&) = default;
};
BOOST_DESCRIBE_STRUCT(Section, (), (value, exchange_overrides))
void serde_record(vantrell::serde::RecordBuilder<Section>& r) {
  r.name("Section");
  r.field(&Section::exchange_overrides).defaulted().skip_if_empty();
}

template <class T>
std::string yaml_error(std::string_view text) {
  auto r = vantrell::from_bytes<T>(Format::Yaml, text);
  return r ? std::string("ok") : r.error().message();
}

namespace {

TEST(SettingsChoices, VariantNamesInEveryTextForm) {
  Sample s;
  for (auto c : {CurrencyType::Base, CurrencyType::Quote, CurrencyType::Lots}) {
    for (auto m : {SmartConnMode::Split, SmartConnMode::Queue}) {
      for (auto a : {UserOrderTextAlign::Center, UserOrderTextAlign::Right}) {
        for (auto o : {SmlOrderType::Limit, SmlOrderType::Market}) {
          s.values_in = c;
          s.mode = m;
          s.align = a;
          s.order = o;
          for (auto f : {Format::Yaml, Format::Ron}) {
            auto text = vantrell::to_bytes(f, s);
            ASSERT_TRUE(text);
            EXPECT_EQ(vantrell::from_bytes<Sample>(f, *text).value(), s) << *text;
          }
        }
      }
    }
  }
}

TEST(SettingsChoices, ReadRules) {
  auto left = vantrell::from_bytes<Sample>(Format::Yaml, "align: Left\n");
  ASSERT_TRUE(left);
  EXPECT_EQ(left->align, UserOrderTextAlign::Center);
  EXPECT_THAT(*vantrell::to_bytes(Format::Yaml, *left), HasSubstr("align: Center\n"));
  EXPECT_THAT(yaml_error<Sample>("align: left\n"),
              HasSubstr("unknown variant `left`, expected one of `Center`, `Left`, `Right`"));
  EXPECT_THAT(yaml_error<Sample>("mode: split\n"),
              HasSubstr("unknown variant `split`, expected `Split` or `Queue`"));
  EXPECT_THAT(yaml_error<Sample>("values_in: base\n"),
              HasSubstr("unknown variant `base`, expected one of `Base`, `Quote`, `Lots`"));
  EXPECT_THAT(yaml_error<Sample>("values_in: QUOTE\n"), HasSubstr("unknown variant `QUOTE`"));

  for (std::string_view tagged :
       {"values_in: !Lots\n", "values_in: !Lots ~\n", "values_in: !Lots null\n"}) {
    auto t = vantrell::from_bytes<Sample>(Format::Yaml, tagged);
    ASSERT_TRUE(t) << tagged << t.error().to_string();
    EXPECT_EQ(t->values_in, CurrencyType::Lots);
  }
  EXPECT_NE(yaml_error<Sample>("values_in: !Lots 5\n"), "ok");
  EXPECT_THAT(yaml_error<Sample>("values_in: {Quote: ~}\n"),
              HasSubstr("a YAML tag starting with '!'"));
}

TEST(ExchangeKeyedMap, KeysAreVariantNames) {
  auto read = vantrell::from_bytes<Sample>(Format::Yaml,
                                           "lists:\n  Binance: [1]\n  BingX: []\n  Binance: [2]\n");
  ASSERT_TRUE(read) << read.error().to_string();
  ASSERT_EQ(read->lists.size(), 2u);
  EXPECT_EQ(read->lists.at(ExchangeName::Binance), std::vector<int>{2});
  EXPECT_TRUE(read->lists.at(ExchangeName::BingX).empty());

  EXPECT_THAT(yaml_error<Sample>("lists:\n  binance: [1]\n"),
              HasSubstr("Unknown exchange: binance"));
  EXPECT_THAT(yaml_error<Sample>("lists:\n  Bingx: [1]\n"), HasSubstr("Unknown exchange: Bingx"));
  auto empty = vantrell::from_bytes<Sample>(Format::Yaml, "lists:\n");
  ASSERT_TRUE(empty) << empty.error().to_string();
  EXPECT_TRUE(empty->lists.empty());
  EXPECT_THAT(yaml_error<Sample>("lists: [1]\n"), HasSubstr("invalid type"));

  Sample s;
  s.lists[ExchangeName::Xt] = {1, 2};
  s.lists[ExchangeName::EdgeX] = {};
  for (auto f : {Format::Yaml, Format::Ron, Format::Json}) {
    auto text = vantrell::to_bytes(f, s);
    ASSERT_TRUE(text);
    EXPECT_THAT(*text, HasSubstr("EdgeX"));
    EXPECT_EQ(vantrell::from_bytes<Sample>(f, *text).value(), s) << *text;
  }
  EXPECT_EQ(vantrell::from_msgpack<Sample>(vantrell::to_msgpack(s)).value(), s);
  EXPECT_EQ(exchange_name_from_key("Okx").value(), ExchangeName::Okx);
  EXPECT_EQ(exchange_name_from_key("OKX").error().message(), "Unknown exchange: OKX");
}

TEST(SettingsCodecs, SecondsAndCounts) {
  auto negative =
      vantrell::from_bytes<Sample>(Format::Yaml, "ping: -5\nrows: 18446744073709551615\n");
  ASSERT_TRUE(negative) << negative.error().to_string();
  EXPECT_EQ(negative->ping, TimeDelta::seconds(-5));
  EXPECT_EQ(negative->rows, 18446744073709551615u);
  EXPECT_THAT(yaml_error<Sample>("ping: 9223372036854776\n"), HasSubstr("invalid value"));
  EXPECT_THAT(yaml_error<Sample>("ping: 9223372036854775808\n"), HasSubstr("expected i64"));
  EXPECT_THAT(yaml_error<Sample>("ping: '5'\n"), HasSubstr("invalid type"));
  EXPECT_THAT(yaml_error<Sample>("rows: -1\n"),
              HasSubstr("invalid value: integer `-1`, expected usize"));
  EXPECT_THAT(yaml_error<Sample>("rows: 1.5\n"),
              HasSubstr("invalid type: floating point `1.5`, expected usize"));

  Sample s;
  s.ping = TimeDelta::milliseconds(-1500);
  EXPECT_THAT(*vantrell::to_bytes(Format::Yaml, s), HasSubstr("ping: -1\n"));
}

TEST(OverrideMap, DeepCopiesAndComparesByValue) {
  Section common;
  common.value = 1;
  Section& okx =
      vantrell::core::storage::settings::overrides::exchange_override_mut(common, ExchangeName::Okx);
  EXPECT_EQ(okx.value, 1);
  okx.value = 2;
  Section copy = common;
  ASSERT_NE(copy.exchange_overrides.get(ExchangeName::Okx),
            okx.exchange_overrides.get(ExchangeName::Okx));
  EXPECT_EQ(copy, common);
  copy.exchange_overrides.get(ExchangeName::Okx)->value = 3;
  EXPECT_EQ(okx.value, 2);
  EXPECT_NE(copy, common);

  std::string text = *vantrell::to_bytes(Format::Yaml, common);
  EXPECT_EQ(text, "value: 1\nexchange_overrides:\n  Okx:\n    value: 2\n");
  EXPECT_EQ(vantrell::from_bytes<Section>(Format::Yaml, text).value(), common);
  EXPECT_EQ(*vantrell::to_bytes(Format::Yaml, Section{}), "value: 0\n");
  EXPECT_THAT(yaml_error<Section>("value: 1\nexchange_overrides:\n  okx:\n    value: 2\n"),
              HasSubstr("Unknown exchange: okx"));
}

}  // namespace
}  // namespace shared_test

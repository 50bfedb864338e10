// The `sounds` section: every key optional with its default, `enabled` required in an event,
// `file` kept as read, thresholds as decimal text, in YAML, RON and MessagePack.
#include <gtest/gtest.h>

#include "core/sound/sound_settings.h"
#include "tests/core/storage/settings/config/support.h"

namespace {

using namespace settings_config_test;
using vantrell::Decimal;
using vantrell::core::sound::SoundEvent;
using vantrell::core::sound::SoundsConfig;

TEST(SoundsYaml, EmptySectionIsTheDefault) {
  const SoundsConfig s = read_ok<SoundsConfig>(Format::Yaml, "");
  EXPECT_EQ(s, SoundsConfig{});
  EXPECT_TRUE(s.enabled);
  for (const SoundEvent* off :
       {&s.price_level_alert, &s.large_trade_alert, &s.spread_jump_alert,
        &s.large_book_volume_alert, &s.large_volume_1_alert, &s.large_volume_2_alert}) {
    EXPECT_FALSE(off->enabled);
  }
  EXPECT_TRUE(s.alarm.enabled);
  EXPECT_FALSE(s.alarm.file);
  EXPECT_EQ(s.large_trade_min_size_quote.to_string(), "100000");
  EXPECT_EQ(s.spread_jump_percent.to_string(), "50");
  EXPECT_EQ(s.large_book_volume_min_quote.to_string(), "500000");
}

TEST(SoundsYaml, WritesEveryKeyWithNullFilesAndQuotedThresholds) {
  SoundsConfig s;
  s.alarm.file = "bell.wav";
  const std::string out = write(Format::Yaml, s);
  EXPECT_TRUE(out.starts_with("enabled: true\norder_filled:\n  enabled: true\n  file: null\n"))
      << out;
  EXPECT_NE(out.find("price_level_alert:\n  enabled: false\n  file: null\n"), std::string::npos);
  EXPECT_NE(out.find("alarm:\n  enabled: true\n  file: bell.wav\n"), std::string::npos);
  EXPECT_TRUE(
      out.ends_with("large_trade_min_size_quote: '100000'\nspread_jump_percent: '50'\n"
                    "large_book_volume_min_quote: '500000'\n"))
      << out;
  EXPECT_EQ(read_ok<SoundsConfig>(Format::Yaml, out), s);
}

TEST(SoundsYaml, MissingKeysTakeTheirDefaultsAndDecimalsKeepTheirScale) {
  SoundsConfig s = read_ok<SoundsConfig>(Format::Yaml,
                                         "enabled: false\n"
                                         "order_filled:\n  enabled: false\n"
                                         "alarms:\n  enabled: false\n"  // no such key: skipped
                                         "spread_jump_percent: 12.5\n"
                                         "large_trade_min_size_quote: '250000.00'\n"
                                         "large_book_volume_min_quote: '1e3'\n");
  SoundsConfig want;
  want.enabled = false;
  want.order_filled.enabled = false;
  want.spread_jump_percent = *Decimal::from_str("12.5");
  want.large_trade_min_size_quote = *Decimal::from_str("250000.00");
  want.large_book_volume_min_quote = Decimal(1000);
  EXPECT_EQ(s, want);
  const std::string out = write(Format::Yaml, s);
  EXPECT_NE(out.find("spread_jump_percent: '12.5'\n"), std::string::npos) << out;
  EXPECT_NE(out.find("large_trade_min_size_quote: '250000.00'\n"), std::string::npos) << out;
  EXPECT_EQ(out.find("alarms"), std::string::npos);
}

TEST(SoundsYaml, Errors) {
  struct Bad {
    const char* yaml;
    const char* error;
  };
  for (const Bad& b : {
           Bad{"order_filled:\n  file: x\n", "missing field `enabled`"},
           Bad{"order_filled:\n", "missing field `enabled`"},
           Bad{"order_filled:\n  enabled: true\norder_filled:\n  enabled: true\n",
               "duplicate field `order_filled`"},
           Bad{"alarm:\n  enabled: true\n  enabled: false\n", "duplicate field `enabled`"},
           Bad{"enabled: 'true'\n", "expected a boolean"},
           Bad{"spread_jump_percent: ~\n", "expected a Decimal"},
           Bad{"spread_jump_percent: abc\n", "Invalid decimal"},
           Bad{"alarm: [true]\n", "expected struct SoundEvent"},
       }) {
    EXPECT_THAT(error_of<SoundsConfig>(Format::Yaml, b.yaml), ::testing::HasSubstr(b.error))
        << b.yaml;
  }
}

TEST(SoundsRon, RecordNamesAreOptional) {
  SoundsConfig s = read_ok<SoundsConfig>(
      Format::Ron,
      "SoundsConfig(enabled: false, alarm: SoundEvent(enabled: false, file: Some(\"z\")))");
  EXPECT_FALSE(s.enabled);
  EXPECT_EQ(s.alarm, (SoundEvent{false, "z"}));
  EXPECT_EQ(read_ok<SoundsConfig>(Format::Ron, write(Format::Ron, s)), s);
  EXPECT_THAT(error_of<SoundsConfig>(Format::Ron, "(alarm: (file: None))"),
              ::testing::HasSubstr("enabled"));
}

TEST(SoundsMsgpack, MapArrayAndBinForms) {
  using vantrell::from_msgpack;
  for (const std::string& in : {bytes({0x80}), bytes({0x90}), bytes({0xc4, 0x00})}) {
    auto s = from_msgpack<SoundsConfig>(in);
    ASSERT_TRUE(s) << s.error().to_string();
    EXPECT_EQ(*s, SoundsConfig{});
  }
  // {22: {0: false, 1: "z"}}: the alarm by index.
  auto by_index = from_msgpack<SoundsConfig>(bytes({0x81, 22, 0x82, 0x00, 0xc2, 0x01}) + mp("z"));
  ASSERT_TRUE(by_index) << by_index.error().to_string();
  EXPECT_EQ(by_index->alarm, (SoundEvent{false, "z"}));
  // [false]: only the master switch.
  auto short_array = from_msgpack<SoundsConfig>(bytes({0x91, 0xc2}));
  ASSERT_TRUE(short_array);
  EXPECT_FALSE(short_array->enabled);
  EXPECT_EQ(short_array->alarm, SoundsConfig{}.alarm);
  // {alarm: [false, nil]}; {spread_jump_percent: "1e3"}; {spread_jump_percent: -3}
  EXPECT_EQ(
      from_msgpack<SoundsConfig>(bytes({0x81}) + mp("alarm") + bytes({0x92, 0xc2, 0xc0}))->alarm,
      (SoundEvent{false, std::nullopt}));
  EXPECT_EQ(from_msgpack<SoundsConfig>(bytes({0x81}) + mp("spread_jump_percent") + mp("1e3"))
                ->spread_jump_percent,
            Decimal(1000));
  EXPECT_EQ(from_msgpack<SoundsConfig>(bytes({0x81}) + mp("spread_jump_percent") + bytes({0xfd}))
                ->spread_jump_percent,
            Decimal(-3));

  std::string twenty_seven = bytes({0xdc, 0x00, 27, 0xc3});
  for (int i = 0; i < 22; ++i) twenty_seven += bytes({0x92, 0xc3, 0xc0});
  twenty_seven += mp("1") + mp("2") + mp("3") + mp("4");
  struct Bad {
    std::string in;
    const char* error;
  };
  for (const Bad& b : {
           Bad{bytes({0x81}) + mp("alarm") + bytes({0x81}) + mp("file") + mp("x"),
               "missing field `enabled`"},
           Bad{bytes({0x81}) + mp("alarm") + bytes({0x80}), "missing field `enabled`"},
           Bad{bytes({0x81}) + mp("alarm") + bytes({0x91, 0xc3}),
               "invalid length 1, expected struct SoundEvent with 2 elements"},
           Bad{bytes({0x81}) + mp("alarm") + bytes({0x93, 0xc3, 0xc0, 0x01}),
               "array had incorrect length, expected 2"},
           Bad{bytes({0x81}) + mp("alarm") + bytes({0xc0}),
               "invalid type: unit value, expected struct SoundEvent"},
           Bad{bytes({0x82}) + mp("alarm") + bytes({0x92, 0xc3, 0xc0}) + mp("alarm") +
                   bytes({0x92, 0xc3, 0xc0}),
               "duplicate field `alarm`"},
           Bad{bytes({0x82}) + mp("enabled") + bytes({0xc3, 0x00, 0xc3}),
               "duplicate field `enabled`"},
           Bad{bytes({0x81}) + mp("enabled") + bytes({0x01}),
               "invalid type: integer `1`, expected a boolean"},
           Bad{bytes({0x81}) + mp("spread_jump_percent") + bytes({0xc0}),
               "invalid type: unit value, expected a Decimal type representing a fixed-point "
               "number"},
           Bad{bytes({0xc4, 0x01, 0x01}), "invalid type: integer `1`, expected a boolean"},
           Bad{twenty_seven, "array had incorrect length, expected 26"},
       }) {
    auto r = from_msgpack<SoundsConfig>(b.in);
    EXPECT_EQ(r ? std::string("ok") : r.error().to_string(), b.error);
  }
}

}  // namespace

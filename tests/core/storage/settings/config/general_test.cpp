// The `general` section: defaults, the time-zone text, enums, the local API target, pairs and
// the errors of a present but wrong value, in YAML, RON and MessagePack.
#include <gtest/gtest.h>

#include "core/storage/settings/config/general.h"
#include "tests/core/storage/settings/config/support.h"

namespace {

using namespace settings_config_test;
using namespace vantrell::core::storage::settings::config;

TEST(GeneralYaml, EmptyOrUnknownKeysGiveTheDefaults) {
  EXPECT_EQ(read_ok<General>(Format::Yaml, ""), General{});
  EXPECT_EQ(read_ok<General>(Format::Yaml, "host: x\nextra:\n  deep: [1, {a: 2}]\n"), General{});
  const General g;
  EXPECT_TRUE(g.local_api.enabled);
  EXPECT_EQ(g.local_api.port, 5055);
  EXPECT_EQ(g.local_api.target, LocalApiTarget{LocalApiAsk{}});
  EXPECT_EQ(g.tick_rate, TickRate::Hz60);
  EXPECT_EQ(g.tf_alarm_interval, TfAlarmInterval::H1);
  EXPECT_EQ(g.alarm_time, "08:00");
}

TEST(GeneralYaml, OneKeyLeavesTheOthersAtTheirDefaults) {
  General g = read_ok<General>(Format::Yaml, "language: Russian\nlocal_api:\n  port: 6000\n");
  General want;
  want.language = Language::Russian;
  want.local_api.port = 6000;
  EXPECT_EQ(g, want);
  EXPECT_EQ(read_ok<General>(Format::Yaml, "local_api:\n").local_api, LocalApiConfig{});
}

TEST(GeneralYaml, WritesEveryKeyInDeclaredOrder) {
  General g;
  g.timezone = *vantrell::FixedOffset::east(-19800);
  g.clock_position = F32Pair{10.0f, 20.5f};
  g.local_api.target = LocalApiLink{"Alpha"};
  const std::string out = write(Format::Yaml, g);
  EXPECT_EQ(out,
            "trading_enabled: true\n"
            "timezone: -05:30\n"
            "show_time: true\n"
            "start_maximized: true\n"
            "language: English\n"
            "compact_account_labels: true\n"
            "account_label_max_chars: 10\n"
            "compact_table_prices: true\n"
            "compact_table_volumes: true\n"
            "error_reporting: true\n"
            "clock_detached: false\n"
            "clock_detached_size: 24\n"
            "clock_position:\n"
            "- 10.0\n"
            "- 20.5\n"
            "millisecond_digits: 0\n"
            "tick_rate: Hz60\n"
            "scale_percent: 100\n"
            "tab_label_size: 14\n"
            "alarm_enabled: false\n"
            "alarm_time: 08:00\n"
            "tf_alarm_enabled: false\n"
            "tf_alarm_interval: H1\n"
            "settings_modal_offset:\n"
            "- 0.0\n"
            "- 0.0\n"
            "markets_modal_offset:\n"
            "- 0.0\n"
            "- 0.0\n"
            "order_book_settings_modal_offset:\n"
            "- 0.0\n"
            "- 0.0\n"
            "watchlist_filter_modal_offset:\n"
            "- 0.0\n"
            "- 0.0\n"
            "screener_filter_modal_offset:\n"
            "- 0.0\n"
            "- 0.0\n"
            "finres_modal_size: null\n"
            "journal_modal_size: null\n"
            "settings_modal_size: null\n"
            "markets_modal_size: null\n"
            "order_book_settings_modal_size: null\n"
            "watchlist_filter_modal_size: null\n"
            "screener_filter_modal_size: null\n"
            "notifications_modal_size: null\n"
            "local_api:\n"
            "  enabled: true\n"
            "  port: 5055\n"
            "  target: !Link Alpha\n");
  EXPECT_EQ(read_ok<General>(Format::Yaml, out), g);
}

TEST(GeneralYaml, TimezoneText) {
  struct Case {
    const char* text;
    int seconds;
  };
  for (const Case& c : {Case{"'+03:00'", 10800}, Case{"'-05:30'", -19800}, Case{"'+0300'", 10800},
                        Case{"+03 00", 10800}, Case{"\"\u221202:00\"", -7200},
                        Case{"+03:00 Moscow", 10800}, Case{"'+03:00:30'", 10800}}) {
    General g = read_ok<General>(Format::Yaml, std::string("timezone: ") + c.text + "\n");
    EXPECT_EQ(g.timezone.local_minus_utc(), c.seconds) << c.text;
  }
  struct Bad {
    const char* text;
    const char* error;
  };
  for (const Bad& b :
       {Bad{"'03:00'", "input contains invalid characters"},
        Bad{"'+3:00'", "input contains invalid characters"}, Bad{"'+03'", "premature end of input"},
        Bad{"'+03:60'", "input is out of range"}, Bad{"'+24:00'", "input is out of range"}}) {
    EXPECT_THAT(error_of<General>(Format::Yaml, std::string("timezone: ") + b.text + "\n"),
                ::testing::HasSubstr(b.error))
        << b.text;
  }
  General g;
  g.timezone = *vantrell::FixedOffset::east(3661);
  EXPECT_THAT(write(Format::Yaml, g), ::testing::HasSubstr("timezone: +01:01:01\n"));
}

TEST(GeneralYaml, PresentButWrongValuesFail) {
  struct Bad {
    const char* yaml;
    const char* error;
  };
  for (const Bad& b : {
           Bad{"tick_rate: hz60\n",
               "unknown variant `hz60`, expected one of `Hz30`, `Hz60`, `Hz120`"},
           Bad{"language: ru\n", "unknown variant `ru`, expected `English` or `Russian`"},
           Bad{"tf_alarm_interval: M5\n",
               "unknown variant `M5`, expected one of `M15`, `M30`, `H1`, `H4`"},
           Bad{"local_api:\n  port: 70000\n", "invalid value: integer `70000`, expected u16"},
           Bad{"scale_percent: 70000\n", "invalid value: integer `70000`, expected u16"},
           Bad{"millisecond_digits: 256\n", "invalid value: integer `256`, expected u8"},
           Bad{"local_api:\n  port: '5055'\n", "invalid type: string \"5055\", expected u16"},
           Bad{"local_api: ~\n", "invalid type: unit value, expected struct LocalApiConfig"},
           Bad{"settings_modal_offset: ~\n", "expected a tuple of size 2"},
           Bad{"settings_modal_offset: [1.0]\n", "invalid length 1, expected a tuple of size 2"},
           Bad{"settings_modal_offset: [1.0, 2.0, 3.0]\n", "invalid length 3"},
           Bad{"show_time: yes\n", "expected a boolean"},
           Bad{"alarm_time: a\nalarm_time: b\n", "duplicate field `alarm_time`"},
       }) {
    EXPECT_THAT(error_of<General>(Format::Yaml, b.yaml), ::testing::HasSubstr(b.error)) << b.yaml;
  }
  EXPECT_EQ(error_of<General>(Format::Yaml, "~"),
            "invalid type: unit value, expected struct General");
}

TEST(GeneralYaml, ValuesAreTakenWithoutRangeChecks) {
  General g = read_ok<General>(Format::Yaml,
                               "millisecond_digits: 5\nscale_percent: 0\nalarm_time: '25:99'\n"
                               "local_api:\n  port: 80\nsettings_modal_size: [800, 600]\n"
                               "journal_modal_size: null\nfinres_modal_size: ~\n");
  EXPECT_EQ(g.millisecond_digits, 5);
  EXPECT_EQ(effective_millisecond_digits(g), 3);
  EXPECT_EQ(g.scale_percent, 0);
  EXPECT_EQ(g.alarm_time, "25:99");
  EXPECT_EQ(g.local_api.port, 80);
  EXPECT_EQ(g.settings_modal_size, (F32Pair{800.0f, 600.0f}));
  EXPECT_FALSE(g.journal_modal_size);
  EXPECT_FALSE(g.finres_modal_size);
  EXPECT_THAT(write(Format::Yaml, g), ::testing::HasSubstr("millisecond_digits: 5\n"));
}

TEST(LocalApiTargetYaml, LinkNeedsItsTagAndText) {
  auto target = [](std::string_view value) {
    return read_ok<LocalApiConfig>(Format::Yaml, std::string("target: ") + std::string(value))
        .target;
  };
  EXPECT_EQ(target("NewTab"), LocalApiTarget{LocalApiNewTab{}});
  EXPECT_EQ(target("!Link 2"), LocalApiTarget{LocalApiLink{"2"}});
  EXPECT_EQ(target("!Link Alpha"), LocalApiTarget{LocalApiLink{"Alpha"}});
  EXPECT_THAT(error_of<LocalApiConfig>(Format::Yaml, "target: Link"),
              ::testing::HasSubstr("invalid type: unit variant, expected newtype variant"));
  EXPECT_THAT(error_of<LocalApiConfig>(Format::Yaml, "target:\n  Link: x\n"),
              ::testing::HasSubstr("a YAML tag starting with '!'"));
  EXPECT_THAT(
      error_of<LocalApiConfig>(Format::Yaml, "target: newtab"),
      ::testing::HasSubstr("unknown variant `newtab`, expected one of `Ask`, `NewTab`, `Link`"));
  EXPECT_THAT(error_of<LocalApiConfig>(Format::Yaml, "port: 1\nport: 2\n"),
              ::testing::HasSubstr("duplicate field `port`"));
}

TEST(GeneralRon, RoundTripsWithAndWithoutRecordNames) {
  General g;
  g.language = Language::Russian;
  g.finres_modal_size = F32Pair{920.0f, 899.0909f};
  g.local_api.target = LocalApiLink{"Beta"};
  const std::string out = write(Format::Ron, g);
  EXPECT_THAT(out, ::testing::HasSubstr("    finres_modal_size: Some((920.0, 899.0909)),\n"));
  EXPECT_THAT(out, ::testing::HasSubstr("        target: Link(\"Beta\"),\n"));
  EXPECT_EQ(read_ok<General>(Format::Ron, out), g);
  EXPECT_EQ(read_ok<General>(Format::Ron, "General(local_api: LocalApiConfig(target: NewTab))")
                .local_api.target,
            LocalApiTarget{LocalApiNewTab{}});
  EXPECT_NE(error_of<General>(Format::Ron, "Panes(language: Russian)"), "ok");
}

TEST(GeneralMsgpack, MapArrayAndBinForms) {
  using vantrell::from_msgpack;
  EXPECT_EQ(*from_msgpack<General>(bytes({0x80})), General{});
  EXPECT_EQ(*from_msgpack<General>(bytes({0x90})), General{});
  EXPECT_EQ(*from_msgpack<General>(bytes({0xc4, 0x00})), General{});
  // Key 1 (timezone) by index.
  auto g = from_msgpack<General>(bytes({0x81, 0x01}) + mp("-02:00"));
  ASSERT_TRUE(g) << g.error().to_string();
  EXPECT_EQ(g->timezone.local_minus_utc(), -7200);
  // local_api: {target: {Link: "7"}}
  auto l = from_msgpack<General>(bytes({0x81}) + mp("local_api") + bytes({0x81}) + mp("target") +
                                 bytes({0x81}) + mp("Link") + mp("7"));
  ASSERT_TRUE(l) << l.error().to_string();
  EXPECT_EQ(l->local_api, (LocalApiConfig{true, 5055, LocalApiLink{"7"}}));

  // The target by index, and as a one-entry map to nil.
  auto target = [](const std::string& value) {
    auto r = vantrell::from_msgpack<LocalApiConfig>(bytes({0x81}) + mp("target") + value);
    return r ? r->target : LocalApiTarget{LocalApiLink{"error: " + r.error().to_string()}};
  };
  EXPECT_EQ(target(bytes({0x01})), LocalApiTarget{LocalApiNewTab{}});
  EXPECT_EQ(target(bytes({0x81}) + mp("Ask") + bytes({0xc0})), LocalApiTarget{LocalApiAsk{}});
  EXPECT_EQ(target(bytes({0x81, 0x01, 0xc0})), LocalApiTarget{LocalApiNewTab{}});

  struct Bad {
    std::string in;
    const char* error;
  };
  for (const Bad& b : {
           Bad{bytes({0x81}) + mp("local_api") + bytes({0x81}) + mp("target") + bytes({0x81}) +
                   mp("NewTab") + bytes({0x01}),
               "wrong msgpack marker FixPos(1)"},
           Bad{bytes({0x81}) + mp("local_api") + bytes({0x81}) + mp("target") + mp("Nowhere"),
               "unknown variant `Nowhere`, expected one of `Ask`, `NewTab`, `Link`"},
           Bad{bytes({0x81}) + mp("tick_rate") + bytes({0x03}),
               "invalid value: integer `3`, expected variant index 0 <= i < 3"},
           Bad{bytes({0x81}) + mp("language") + mp("russian"),
               "unknown variant `russian`, expected `English` or `Russian`"},
           Bad{bytes({0x81}) + mp("local_api") + bytes({0x81}) + mp("target") + mp("Link"),
               "invalid type: unit variant, expected newtype variant"},
           Bad{bytes({0x81}) + mp("local_api") + bytes({0x81}) + mp("port") +
                   bytes({0xce, 0x00, 0x01, 0x11, 0x70}),
               "invalid value: integer `70000`, expected u16"},
           Bad{bytes({0x81}) + mp("clock_position") + bytes({0x91, 0x01}),
               "invalid length 1, expected a tuple of size 2"},
           Bad{bytes({0x81}) + mp("settings_modal_offset") + bytes({0xc0}),
               "invalid type: unit value, expected a tuple of size 2"},
           Bad{bytes({0x82}) + mp("alarm_time") + mp("a") + mp("alarm_time") + mp("b"),
               "duplicate field `alarm_time`"},
           Bad{bytes({0xc4, 0x01, 0x07}), "invalid type: integer `7`, expected a boolean"},
           Bad{bytes({0x81}) + mp("local_api") + bytes({0x94, 0xc3, 0x01}) + mp("Ask") +
                   bytes({0x01}),
               "array had incorrect length, expected 3"},
       }) {
    auto r = from_msgpack<General>(b.in);
    EXPECT_EQ(r ? std::string("ok") : r.error().to_string(), b.error);
  }
}

TEST(AlarmTime, ReadsHoursAndMinutes) {
  EXPECT_EQ(parse_alarm_time(" 08:05 "), (std::pair<std::uint8_t, std::uint8_t>{8, 5}));
  EXPECT_EQ(parse_alarm_time("+7:+30"), (std::pair<std::uint8_t, std::uint8_t>{7, 30}));
  EXPECT_FALSE(parse_alarm_time("25:99"));
  EXPECT_FALSE(parse_alarm_time("0800"));
  EXPECT_FALSE(parse_alarm_time("08:"));
  EXPECT_EQ(tf_alarm_minutes(TfAlarmInterval::H4), 240u);
}

}  // namespace

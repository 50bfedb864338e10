#include "core/alerts/price_alerts.h"

#include <gtest/gtest.h>

#include "base/log/capture.h"
#include "base/serde/serde.h"
#include "core/storage/io.h"
#include "test_support.h"

namespace vantrell::core::alerts {
namespace {

using testing::dec;
namespace fs = std::filesystem;

PriceLevel level(std::string_view price, CrossDirection d, bool one_shot = false,
                 std::optional<std::string> note = std::nullopt) {
  return PriceLevel{dec(price), d, std::move(note), one_shot};
}

TEST(PriceAlertCrossing, FiresOnlyWhenTheMovePassesTheLevelInItsDirection) {
  struct Case {
    CrossDirection d;
    const char* level;
    const char* previous;
    const char* current;
    bool fires;
  };
  using enum CrossDirection;
  const Case cases[] = {
      {Above, "100", "99", "100", true},      {Above, "100", "100", "101", false},
      {Above, "100", "99", "99.5", false},    {Above, "100", "99.50", "100.000", true},
      {Above, "100", "101", "99", false},     {Above, "100", "100", "100", false},
      {Below, "100", "101", "100", true},     {Below, "100", "100", "99", false},
      {Below, "100", "101", "100.5", false},  {Below, "100", "99", "101", false},
      {Below, "-1.5", "-1.4", "-1.50", true}, {Above, "-1.5", "-1.6", "-1.5", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(alert_fires(level(c.level, c.d), dec(c.previous), dec(c.current)), c.fires)
        << to_string(c.d) << " " << c.level << " " << c.previous << " -> " << c.current;
  }
}

TEST(PriceAlertFiring, OneShotAlertsGoAndStandingOnesStay) {
  using enum CrossDirection;
  PriceAlertMap alerts;
  alerts["BTCUSDT"] = {level("100", Above, true, "first"), level("105", Below),
                       level("101", Above, true)};
  // 99 -> 102 crosses both one-shot Above alerts; the standing Below alert does not fire.
  auto fired = fire_price_alerts(alerts, "BTCUSDT", dec("99"), dec("102"));
  ASSERT_EQ(fired.size(), 2u);
  EXPECT_EQ(fired[0], level("100", Above, true, "first"));
  EXPECT_EQ(fired[1], level("101", Above, true));
  ASSERT_EQ(alerts["BTCUSDT"].size(), 1u);
  EXPECT_EQ(alerts["BTCUSDT"][0], level("105", Below));

  // The standing alert fires at each crossing and stays.
  EXPECT_EQ(fire_price_alerts(alerts, "BTCUSDT", dec("106"), dec("104")).size(), 1u);
  EXPECT_TRUE(fire_price_alerts(alerts, "BTCUSDT", dec("104"), dec("103")).empty());
  EXPECT_EQ(fire_price_alerts(alerts, "BTCUSDT", dec("107"), dec("105")).size(), 1u);
  EXPECT_EQ(alerts.count("BTCUSDT"), 1u);
  EXPECT_TRUE(fire_price_alerts(alerts, "ETHUSDT", dec("1"), dec("1000")).empty());
}

TEST(PriceAlertFiring, ASymbolWhoseLastAlertFiredLeavesTheMap) {
  using enum CrossDirection;
  PriceAlertMap alerts;
  alerts["X"] = {level("10", Below, true), level("9", Below, true)};
  alerts["Y"] = {level("1", Above)};
  EXPECT_EQ(fire_price_alerts(alerts, "X", dec("11"), dec("8")).size(), 2u);
  EXPECT_EQ(alerts.count("X"), 0u);
  EXPECT_EQ(alerts.size(), 1u);
}

TEST(PriceAlertSnapshot, StreamsSeeOnlyWhatWasPublished) {
  PriceAlertMap gui;
  gui["BTCUSDT"] = {level("100", CrossDirection::Above)};
  publish_price_alerts(gui);
  EXPECT_TRUE(price_alerts_crossed("BTCUSDT", dec("99.5"), dec("100.2")));
  EXPECT_FALSE(price_alerts_crossed("BTCUSDT", dec("100.0"), dec("100.2")));
  EXPECT_FALSE(price_alerts_crossed("ETHUSDT", dec("1"), dec("1000")));

  gui["ETHUSDT"] = {level("2000", CrossDirection::Below)};  // edited, not yet published
  EXPECT_FALSE(price_alerts_crossed("ETHUSDT", dec("2001"), dec("1999")));
  publish_price_alerts(gui);
  EXPECT_TRUE(price_alerts_crossed("ETHUSDT", dec("2001"), dec("1999")));
  publish_price_alerts({});
  EXPECT_FALSE(price_alerts_crossed("BTCUSDT", dec("99.5"), dec("100.2")));
}

TEST(PriceAlertNotices, TitleAndTextWithThePriceWithoutTrailingZeros) {
  EXPECT_EQ(price_alert_notice("BTCUSDT", level("100.50", CrossDirection::Above)),
            (PriceAlertNotice{"Price level — BTCUSDT", "Above crossed @ 100.5"}));
  EXPECT_EQ(price_alert_notice("ETH_xp", level("100.000", CrossDirection::Below)).text,
            "Below crossed @ 100");
}

TEST(PriceAlertNotices, EachFiredAlertPlaysTheLevelSoundWhenEnabled) {
  testing::RecordedSounds sounds;
  PriceAlertMap alerts;
  alerts["X"] = {level("10", CrossDirection::Above, true), level("11", CrossDirection::Above)};
  // Silent by default.
  EXPECT_EQ(evaluate_price_crossing(alerts, "X", dec("9"), dec("12")).size(), 2u);
  EXPECT_EQ(sounds.plays(), 0u);
  auto c = sound::sound_settings();
  c.price_level_alert.enabled = true;
  sound::replace_sound_settings(c);
  auto notices = evaluate_price_crossing(alerts, "X", dec("10"), dec("12"));
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].text, "Above crossed @ 11");
  EXPECT_EQ(sounds.plays(), 1u);
}

// ---- stored forms ----------------------------------------------------------------------

PriceLevels sample() {
  using enum CrossDirection;
  PriceLevels v;
  v.levels["BTCUSDT"] = {level("100.50", Above, true), level("95", Below, false, "buy \"dip\"")};
  v.levels["ETHUSDT"] = {level("0.001", Below)};
  return v;
}

TEST(PriceAlertsFile, RonMatchesTheGoldenFile) {
  const std::string golden = testing::read_text(fs::path(VANTRELL_SOURCE_DIR) /
                                                "tests/core/alerts/price_alerts.golden.ron");
  auto written = to_bytes(Format::Ron, sample());
  ASSERT_TRUE(written);
  EXPECT_EQ(*written + "\n", golden);
  auto read = from_bytes<PriceLevels>(Format::Ron, golden);
  ASSERT_TRUE(read) << read.error().to_string();
  EXPECT_EQ(*read, sample());
  // Scales survive the round trip.
  EXPECT_EQ(read->levels.at("BTCUSDT")[0].price.to_string(), "100.50");
}

TEST(PriceAlertsFile, YamlAndMessagePackFormsRoundTrip) {
  for (Format f : {Format::Yaml, Format::MessagePack}) {
    auto bytes = to_bytes(f, sample());
    ASSERT_TRUE(bytes);
    auto back = from_bytes<PriceLevels>(f, *bytes);
    ASSERT_TRUE(back) << back.error().to_string();
    EXPECT_EQ(*back, sample());
  }
}

TEST(PriceAlertsFile, UnknownFieldsAreIgnoredAndRequiredOnesAreRequired) {
  auto ok = from_bytes<PriceLevels>(Format::Ron, R"((levels: {"A": [(price: "1", direction: Below,
      one_shot: false, colour: "red")]}, version: 3))");
  ASSERT_TRUE(ok) << ok.error().to_string();
  EXPECT_EQ(ok->levels.at("A")[0], level("1", CrossDirection::Below));

  for (const char* bad :
       {R"((levels: {"A": [(price: "1", direction: Below)]}))",
        R"((levels: {"A": [(direction: Below, one_shot: true)]}))",
        R"((levels: {"A": [(price: "1", one_shot: true)]}))", R"(())",
        R"((levels: {"A": [(price: "1", direction: Sideways, one_shot: true)]}))"}) {
    EXPECT_FALSE(from_bytes<PriceLevels>(Format::Ron, bad)) << bad;
  }
}

TEST(PriceAlertsFile, ARepeatedSymbolKeepsTheListReadLast) {
  auto v = from_bytes<PriceLevels>(Format::Ron, R"((levels: {
      "A": [(price: "1", direction: Below, one_shot: false)],
      "A": [(price: "2", direction: Above, one_shot: true)]}))");
  ASSERT_TRUE(v) << v.error().to_string();
  ASSERT_EQ(v->levels.at("A").size(), 1u);
  EXPECT_EQ(v->levels.at("A")[0], level("2", CrossDirection::Above, true));
}

TEST(PriceAlertsStore, MissingFileGivesTheDefaultAndSavesIt) {
  testing::ScopedDataDir dir;
  log::LogCapture logs;
  EXPECT_EQ(load_price_alerts(), PriceLevels{});
  EXPECT_TRUE(
      logs.contains(LogLevel::Info, "PriceLevels file not found, creating default storage"));
  EXPECT_EQ(testing::read_text(dir.path() / "price_alerts.ron"), "(\n    levels: {},\n)");

  ASSERT_TRUE(save_price_alerts(sample()));
  EXPECT_EQ(load_price_alerts(), sample());
}

TEST(PriceAlertsStore, AFileWithoutOneShotIsBackedUpAndReplaced) {
  testing::ScopedDataDir dir;
  const std::string broken = R"((levels: {"A": [(price: "1", direction: Below)]}))";
  testing::write_text(dir.path() / "price_alerts.ron", broken);
  EXPECT_FALSE(try_load_price_alerts());
  EXPECT_EQ(load_price_alerts(), PriceLevels{});
  int backups = 0;
  for (const auto& e : fs::directory_iterator(dir.path())) {
    const std::string name = e.path().filename().string();
    if (name.starts_with("price_alerts.ron.corrupt-")) {
      ++backups;
      EXPECT_EQ(testing::read_text(e.path()), broken);
    }
  }
  EXPECT_EQ(backups, 1);
}

}  // namespace
}  // namespace vantrell::core::alerts

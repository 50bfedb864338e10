// The level records in YAML and MessagePack: which keys a level writes, in which order, and
// how a smart level's data reads.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "base/serde/serde.h"
#include "core/storage/ui_state/levels.h"

namespace vantrell::core::storage::ui_state {
namespace {

using market::ExchangeName;
using market::MarketType;

Decimal dec(std::string_view s) {
  return Decimal::from_str(s).value();
}

std::string read_error(std::string_view yaml) {
  auto r = from_bytes<SmartLevelData>(Format::Yaml, yaml);
  return r ? std::string("ok") : r.error().to_string();
}

TEST(LevelForms, WrittenKeys) {
  const Level mark{dec("1.50"), LevelKind::Mark, std::nullopt, std::nullopt};
  EXPECT_EQ(to_bytes(Format::Yaml, mark).value(), "price: '1.50'\nkind: Mark\n");
  EXPECT_EQ(to_msgpack(mark), std::string("\x82\xa5price\xa4"
                                          "1.50\xa4kind\xa4Mark"));

  const Level sml{dec("2"), LevelKind::Sml, std::nullopt, SmlData{SmlDirection::Down}};
  EXPECT_EQ(to_bytes(Format::Yaml, sml).value(),
            "price: '2'\nkind: Sml\nsml:\n  direction: Down\n");
  EXPECT_EQ(to_msgpack(sml).substr(0, 1), "\x83");

  const Level smart{dec("3"), LevelKind::Smart,
                    SmartLevelData{"s1", 4, 5000000000ULL, dec("37.5"), false, true}, std::nullopt};
  const std::string yaml = to_bytes(Format::Yaml, smart).value();
  EXPECT_EQ(yaml,
            "price: '3'\nkind: Smart\nsmart:\n  signal_id: s1\n  touch_count: 4\n"
            "  lifetime_secs: 5000000000\n  remaining_pct: '37.5'\n  dead: false\n  sound: true\n");
  EXPECT_EQ(from_bytes<Level>(Format::Yaml, yaml).value(), smart);
  EXPECT_EQ(from_msgpack<Level>(to_msgpack(smart)).value(), smart);

  Levels levels;
  levels.items[{{ExchangeName::Bybit, MarketType::Futures}, "BTCUSDT"}].items = {mark};
  const std::string text = to_bytes(Format::Yaml, levels).value();
  EXPECT_EQ(from_bytes<Levels>(Format::Yaml, text).value(), levels) << text;
}

TEST(LevelForms, SmartDataReading) {
  const std::string all =
      "signal_id: s1\ntouch_count: 2\nlifetime_secs: 9\nremaining_pct: 50\ndead: true\n";
  auto no_sound = from_bytes<SmartLevelData>(Format::Yaml, all);
  ASSERT_TRUE(no_sound) << no_sound.error().to_string();
  EXPECT_FALSE(no_sound->sound);
  EXPECT_EQ(no_sound->remaining_pct, dec("50"));
  EXPECT_EQ(read_error(all + "later: [1, 2]\n"), "ok");
  EXPECT_NE(read_error(all + "touch_count: 3\n").find("duplicate field `touch_count`"),
            std::string::npos);
  EXPECT_NE(read_error("signal_id: s1\ntouch_count: 2\nlifetime_secs: 9\nremaining_pct: 1\n")
                .find("missing field `dead`"),
            std::string::npos);
  EXPECT_NE(read_error("").find("missing field `signal_id`"), std::string::npos);
  EXPECT_NE(read_error("signal_id: s1\ntouch_count: 4294967296\nlifetime_secs: 9\n"
                       "remaining_pct: 1\ndead: true\n"),
            "ok");
}

}  // namespace
}  // namespace vantrell::core::storage::ui_state

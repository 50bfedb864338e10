// Stored UI-state records in MessagePack: the price levels, the drawing line style, and the
// records that meet a byte array where they expect a map. Every record reads as a map keyed
// by name or position, or as an array in declared order.
#include "base/serde/serde.h"
#include "core/storage/ui_state/levels.h"
#include "core/storage/ui_state/modals.h"
#include "src/storage/theme/drawing_style.h"
#include "src/storage/theme/settings.h"

namespace vantrell::storage::theme {
namespace {

using namespace core::storage::ui_state;
using core::market::ExchangeName;
using core::market::MarketType;
using namespace std::string_literals;

// Small MessagePack builders (short forms only).
std::string str(std::string_view s) {
  return std::string(1, static_cast<char>(0xA0 | s.size())) + std::string(s);
}
std::string bin(std::string_view s) {
  return "\xC4" + std::string(1, static_cast<char>(s.size())) + std::string(s);
}
std::string arr(int n) {
  return std::string(1, static_cast<char>(0x90 | n));
}
std::string map(int n) {
  return std::string(1, static_cast<char>(0x80 | n));
}
std::string uint(int v) {
  return std::string(1, static_cast<char>(v));
}
const std::string kNil = "\xC0";
const std::string kFalse = "\xC2";

// "ok" or the error's message.
template <class T>
std::string read(const std::string& bytes) {
  auto v = from_msgpack<T>(bytes);
  return v ? "ok" : v.error().message();
}

const std::string kExchange = map(2) + str("name") + str("Okx") + str("market_type") + str("Spot");
const std::string kEmptyState = map(1) + str("items") + arr(0);
const LevelsKey kKey{{ExchangeName::Okx, MarketType::Spot}, "A"};

TEST(LevelsMsgPack, KeysAndStatesInEitherForm) {
  const std::string keys[] = {
      arr(2) + kExchange + str("A"),
      map(2) + str("exchange") + kExchange + str("symbol") + str("A"),
      map(2) + uint(1) + str("A") + uint(0) + kExchange,
      map(3) + str("newer") + arr(1) + uint(1) + str("exchange") + kExchange + str("symbol") +
          str("A"),
  };
  for (const auto& key : keys) {
    for (const auto& state :
         {kEmptyState, arr(1) + arr(0), map(2) + str("items") + arr(0) + str("zz") + map(0)}) {
      auto items = from_msgpack<LevelsItems>(map(1) + key + state);
      ASSERT_TRUE(items) << items.error().to_string();
      ASSERT_EQ(items->size(), 1u);
      EXPECT_EQ(items->begin()->first, kKey);
    }
  }
  EXPECT_EQ(from_msgpack<LevelsItems>(map(0)).value(), LevelsItems{});

  // The later of two equal keys wins.
  const std::string one_level = map(1) + str("items") + arr(1) + arr(2) + str("1") + str("Mark");
  auto twice = from_msgpack<LevelsItems>(map(2) + keys[0] + kEmptyState + keys[1] + one_level);
  ASSERT_TRUE(twice) << twice.error().to_string();
  ASSERT_EQ(twice->size(), 1u);
  EXPECT_EQ(twice->at(kKey).items.size(), 1u);
}

TEST(LevelsMsgPack, MapErrors) {
  struct Case {
    std::string bytes;
    std::string_view error;
  };
  const Case cases[] = {
      {arr(0), "invalid type: sequence, expected a map"},
      {map(1) + map(1) + str("exchange") + kExchange + kEmptyState, "missing field `symbol`"},
      {map(1) + arr(1) + kExchange + kEmptyState,
       "invalid length 1, expected struct LevelsKey with 2 elements"},
      {map(1) + arr(3) + kExchange + str("A") + str("B") + kEmptyState,
       "array had incorrect length, expected 2"},
      {map(1) + arr(2) + kExchange + str("A") + arr(0),
       "invalid length 0, expected struct LevelsState with 1 element"},
      // A header claiming four billion entries over a short input: the end of the data.
      {"\xDF\xFF\xFF\xFF\xFF" + arr(2) + kExchange + str("A") + kEmptyState,
       "IO error while reading marker: failed to fill whole buffer"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(read<LevelsItems>(c.bytes), c.error) << testing::PrintToString(c.bytes);
  }
}

TEST(LevelMsgPack, FieldsKindsAndLengths) {
  struct Case {
    std::string bytes;
    std::string_view error;  // empty: reads
  };
  const std::string smart5 = arr(5) + str("s") + uint(1) + uint(2) + str("3") + kFalse;
  const Case cases[] = {
      {arr(2) + str("1.5") + str("Mark"), ""},
      {arr(3) + str("1.5") + str("Mark") + kNil, ""},
      {arr(4) + str("1.5") + str("Smart") + smart5 + kNil, ""},
      {arr(2) + uint(5) + str("Mark"), ""},
      {arr(2) + "\xCB\x3F\xB9\x99\x99\x99\x99\x99\x9A" + str("Mark"), ""},  // 0.1 as f64
      {arr(1) + str("1.5"), "invalid length 1, expected struct Level with 4 elements"},
      {arr(5) + str("1.5") + str("Mark") + kNil + kNil + kNil,
       "array had incorrect length, expected 4"},
      {map(1) + str("price") + str("1"), "missing field `kind`"},
      {map(0), "missing field `price`"},
      {map(3) + str("price") + str("1") + str("kind") + str("Mark") + str("smart") + kNil, ""},
      {map(4) + str("price") + str("1") + str("kind") + str("Mark") + str("smart") + kNil +
           str("smart") + kNil,
       "duplicate field `smart`"},
      {str("x"), "invalid type: string \"x\", expected struct Level"},
      {bin("\x01"), "invalid length 1, expected struct Level with 4 elements"},
      // `kind`: a name, a place, or a one-entry map from either to nil.
      {arr(2) + str("1") + uint(1), ""},
      {arr(2) + str("1") + map(1) + str("Signal") + kNil, ""},
      {arr(2) + str("1") + uint(4),
       "invalid value: integer `4`, expected variant index 0 <= i < 4"},
      {arr(2) + str("1") + str("signal"),
       "unknown variant `signal`, expected one of `Mark`, `Signal`, `Smart`, `Sml`"},
      {arr(2) + str("1") + map(1) + str("Signal") + uint(0), "wrong msgpack marker FixPos(0)"},
      {arr(2) + str("1") + kNil, "invalid type: unit value, expected variant identifier"},
      {arr(2) + str("1") + "\xFF", "invalid type: integer `-1`, expected variant identifier"},
  };
  for (const auto& c : cases) {
    std::string got = read<Level>(c.bytes);
    EXPECT_EQ(got, c.error.empty() ? "ok" : c.error) << testing::PrintToString(c.bytes);
  }
  auto signal = from_msgpack<Level>(arr(2) + str("1") + map(1) + uint(1) + kNil);
  ASSERT_TRUE(signal);
  EXPECT_EQ(signal->kind, LevelKind::Signal);
  EXPECT_EQ(signal->smart, std::nullopt);
  EXPECT_EQ(signal->sml, std::nullopt);
  auto tenth = from_msgpack<Level>(arr(2) + "\xCB\x3F\xB9\x99\x99\x99\x99\x99\x9A" + str("Mark"));
  ASSERT_TRUE(tenth);
  EXPECT_EQ(tenth->price.to_string(), "0.1");
}

TEST(LevelMsgPack, SmartAndSmlParts) {
  struct Case {
    std::string bytes;
    std::string_view error;
  };
  const std::string tail = uint(2) + str("3") + kFalse;
  const Case smart[] = {
      {arr(5) + str("s") + uint(1) + tail, "ok"},
      {arr(4) + str("s") + uint(1) + uint(2) + str("3"),
       "invalid length 4, expected struct SmartLevelData with 6 elements"},
      {map(4) + str("signal_id") + str("s") + str("touch_count") + uint(1) + str("lifetime_secs") +
           uint(2) + str("remaining_pct") + str("3"),
       "missing field `dead`"},
      {arr(5) + str("s") + "\xCF\x00\x00\x00\x01\x00\x00\x00\x00"s + tail,
       "invalid value: integer `4294967296`, expected u32"},
      {arr(5) + str("s") + uint(1) + "\xCA\x3F\x80\x00\x00"s + str("3") + kFalse,
       "invalid type: floating point `1.0`, expected u64"},
      {arr(5) + str("s") + uint(1) + uint(2) + str("3") + uint(1),
       "invalid type: integer `1`, expected a boolean"},
      {arr(5) + bin("ab") + uint(1) + tail, "ok"},
      {bin("\x01"), "invalid type: integer `1`, expected a string"},
  };
  for (const auto& c : smart) {
    EXPECT_EQ(read<SmartLevelData>(c.bytes), c.error) << testing::PrintToString(c.bytes);
  }
  EXPECT_FALSE(from_msgpack<SmartLevelData>(smart[0].bytes)->sound);

  const Case sml[] = {
      {map(1) + str("direction") + str("Down"), "ok"},
      {arr(2) + str("Down") + str("Up"), "array had incorrect length, expected 1"},
      {arr(1) + uint(2), "invalid value: integer `2`, expected variant index 0 <= i < 2"},
      {bin(""), "invalid length 0, expected struct SmlData with 1 element"},
  };
  for (const auto& c : sml) {
    EXPECT_EQ(read<SmlData>(c.bytes), c.error) << testing::PrintToString(c.bytes);
  }

  // The level list: an array, or a byte array (empty only, since a level is no integer).
  const Case lists[] = {
      {arr(1) + bin(""), "ok"},
      {arr(1) + bin("\x01"), "invalid type: integer `1`, expected struct Level"},
      {arr(1) + map(0), "invalid type: map, expected a sequence"},
      {arr(1) + kNil, "invalid type: unit value, expected a sequence"},
  };
  for (const auto& c : lists) {
    EXPECT_EQ(read<LevelsState>(c.bytes), c.error) << testing::PrintToString(c.bytes);
  }
}

TEST(RawStyleMsgPack, FieldsAndLineStyles) {
  const std::string themed = map(1) + str("Themed") + str("Positive");
  const std::string head = arr(4) + themed + uint(1) + kFalse;
  struct Case {
    std::string bytes;
    std::string_view error;
  };
  const Case cases[] = {
      {map(2) + str("color") + themed + str("width") + uint(1), "ok"},
      {map(1) + str("color") + themed, "missing field `width`"},
      {head + str("Dotted"), "ok"},
      {head + uint(2), "ok"},
      {head + map(1) + str("Dotted") + kNil, "ok"},
      {head + uint(3), "invalid value: integer `3`, expected variant index 0 <= i < 3"},
      {head + str("dotted"),
       "unknown variant `dotted`, expected one of `Solid`, `Dashed`, `Dotted`"},
      {arr(5) + themed + uint(1) + kFalse + kNil + kNil, "array had incorrect length, expected 4"},
      {str("x"), "invalid type: string \"x\", expected struct RawStyle"},
      {arr(2) + map(1) + str("Custom") + arr(3) + uint(1) + uint(1) + uint(1) + uint(1),
       "invalid length 3, expected struct variant DrawingColor::Custom with 4 elements"},
      {arr(2) + map(2) + str("Themed") + str("Text") + str("Custom") + arr(0) + uint(1),
       "invalid length 2, expected map with a single key"},
      {arr(2) + map(1) + str("Other") + kNil + uint(1),
       "unknown variant `Other`, expected `Themed` or `Custom`"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(read<RawStyle>(c.bytes), c.error) << testing::PrintToString(c.bytes);
  }
  auto plain = from_msgpack<RawStyle>(cases[0].bytes);
  ASSERT_TRUE(plain);
  EXPECT_FALSE(plain->dashed);
  EXPECT_EQ(plain->style, std::nullopt);
  EXPECT_EQ(from_msgpack<RawStyle>(head + str("Dotted"))->style, LineStyle::Dotted);
  EXPECT_EQ(from_msgpack<RawStyle>(head + uint(2))->style, LineStyle::Dotted);
}

TEST(StoredRecordsMsgPack, ByteArraysInPlaceOfRecords) {
  EXPECT_EQ(read<Modals>(bin("")), "invalid length 0, expected struct Modals with 3 elements");
  EXPECT_EQ(read<ThemeSettings>(bin("")),
            "invalid length 0, expected struct ThemeSettings with 1 element");
  EXPECT_EQ(read<ThemeSettings>(bin("\x01")), "invalid type: integer `1`, expected a string");
  EXPECT_FALSE(from_msgpack<Modals>(bin("\x01")));
}

}  // namespace
}  // namespace vantrell::storage::theme

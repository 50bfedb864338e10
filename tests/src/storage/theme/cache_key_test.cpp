// The market cache key in MessagePack.
#include "src/storage/theme/cache_key.h"
#include "base/serde/serde.h"

namespace vantrell::storage::theme {
namespace {

using namespace std::string_literals;
using core::market::ExchangeName;
using core::market::MarketType;

const std::string kExchange =
    "\x82\xA4name\xA7"
    "Binance"
    "\xABmarket_type\xA7"
    "Futures"s;

TEST(CacheKeyMsgPack, MapInAnyOrderWithUnknownEntriesSkipped) {
  const CacheKey want{{ExchangeName::Binance, MarketType::Futures}, "BTCUSDT"};
  const std::string forms[] = {
      "\x82\xA8"
      "exchange"s +
          kExchange +
          "\xA6symbol\xA7"
          "BTCUSDT",
      "\x82\xA6symbol\xA7"
      "BTCUSDT"
      "\xA8"
      "exchange"s +
          kExchange,
      "\x83\xA6symbol\xA7"
      "BTCUSDT"
      "\xA5other\x05\xA8"
      "exchange"s +
          kExchange,
      "\x82\x00"s + kExchange +
          "\x01\xA7"
          "BTCUSDT",  // positions
      "\x92"s + kExchange +
          "\xA7"
          "BTCUSDT",  // array of two
  };
  for (const auto& bytes : forms) {
    auto key = from_msgpack<CacheKey>(bytes);
    ASSERT_TRUE(key) << key.error().to_string();
    EXPECT_EQ(*key, want);
  }
  EXPECT_EQ(from_msgpack<CacheKey>(to_msgpack(want)), want);
}

TEST(CacheKeyMsgPack, Errors) {
  auto one = from_msgpack<CacheKey>("\x91"s + kExchange);
  ASSERT_FALSE(one);
  EXPECT_EQ(one.error().message(), "invalid length 1, expected struct CacheKey with 2 elements");
  auto three = from_msgpack<CacheKey>("\x93"s + kExchange + "\xA1X\xA1Y");
  ASSERT_FALSE(three);
  // The MessagePack reader's own text for a surplus element.
  EXPECT_EQ(three.error().message(), "array had incorrect length, expected 2");
  auto missing = from_msgpack<CacheKey>("\x81\xA6symbol\xA1X"s);
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().message(), "missing field `exchange`");
  auto twice = from_msgpack<CacheKey>("\x82\xA6symbol\xA1X\xA6symbol\xA1Y"s);
  ASSERT_FALSE(twice);
  EXPECT_EQ(twice.error().message(), "duplicate field `symbol`");
}

}  // namespace
}  // namespace vantrell::storage::theme

#include "core/exchanges/api/metadata.h"

#include <gtest/gtest.h>

#include <variant>
#include <vector>

namespace vantrell::core::exchanges {
namespace {

// A metadata type of the spot/futures form, as an exchange declares it.
struct Item {
  std::string symbol;
  std::uint32_t scale = 0;
  friend bool operator==(const Item&, const Item&) = default;
};
BOOST_DESCRIBE_STRUCT(Item, (), (symbol, scale))
inline void serde_record(serde::RecordBuilder<Item>& r) {
  r.name("Item");
}

struct SpotItems {
  std::vector<Item> items;
};
BOOST_DESCRIBE_STRUCT(SpotItems, (), (items))
inline void serde_record(serde::RecordBuilder<SpotItems>& r) {
  r.name("Spot").shape(serde::Shape::Newtype);
}
struct FuturesItems {
  std::vector<Item> items;
};
BOOST_DESCRIBE_STRUCT(FuturesItems, (), (items))
inline void serde_record(serde::RecordBuilder<FuturesItems>& r) {
  r.name("Futures").shape(serde::Shape::Newtype);
}
struct TestMetadata : std::variant<SpotItems, FuturesItems> {
  using variant::variant;
};
inline void serde_record(serde::VariantBuilder<TestMetadata>& v) {
  v.name("TestMetadata");
}

TEST(CachedMetadataJson, TaggedFormsReadOrGiveNone) {
  const auto decode = json_metadata_decoder<TestMetadata>();
  auto spot = decode(" {\"Spot\":[]}\n", MarketType::Futures);
  ASSERT_TRUE(spot);
  const auto* value = spot->get<TestMetadata>();
  ASSERT_NE(value, nullptr);
  ASSERT_TRUE(std::holds_alternative<SpotItems>(*value));
  EXPECT_TRUE(std::get<SpotItems>(*value).items.empty());
  EXPECT_EQ(spot->get<int>(), nullptr);

  for (std::string_view bad :
       {"", "not json", "\"Spot\"", "{\"Swap\":[]}", "{\"Spot\":[],\"Futures\":[]}",
        "{\"Spot\":[]} x", "{\"Futures\":[{\"symbol\":\"A\",\"scale\":-1}]}",
        "{\"Futures\":[{\"symbol\":\"A\",\"scale\":4294967296}]}"}) {
    EXPECT_FALSE(decode(bad, MarketType::Spot)) << bad;
  }
}

TEST(CachedMetadataJson, ExportReadsBack) {
  const TestMetadata m = FuturesItems{{Item{"BTC_USDT", 2}}};
  const std::string blob = export_metadata_json(m);
  auto back = decode_metadata_json<TestMetadata>(blob);
  ASSERT_TRUE(back);
  EXPECT_EQ(std::get<FuturesItems>(*back).items, (std::vector<Item>{{"BTC_USDT", 2}})) << blob;
}

}  // namespace
}  // namespace vantrell::core::exchanges

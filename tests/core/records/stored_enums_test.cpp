// Stored enums read from MessagePack: by name or by 0-based index, with the reader's texts.
#include <gtest/gtest.h>

#include "base/serde/serde.h"
#include "core/market/exchange.h"
#include "core/records/stored_enums.h"
#include "core/records/tables.h"
#include "core/storage/logs/trade_log.h"

namespace vantrell::core::records {
namespace {

using market::ExchangeName;
// The trade log's side (Buy 0, Sell 1) is the stored enum these cases read.
using storage::logs::TradeSide;

std::string bytes(std::initializer_list<int> list) {
  std::string out;
  for (int b : list) out.push_back(static_cast<char>(b));
  return out;
}

template <class T>
std::string read_text(std::string_view data, T* value = nullptr) {
  auto r = from_msgpack<T>(data);
  if (!r) return r.error().to_string();
  if (value) *value = *r;
  return "ok";
}

TEST(StoredEnumMsgpack, IndexAndNameForms) {
  TradeSide side{};
  EXPECT_EQ(read_text<TradeSide>(bytes({0x01}), &side), "ok");
  EXPECT_EQ(side, TradeSide::Sell);
  EXPECT_EQ(read_text<TradeSide>(bytes({0xcd, 0x00, 0x01}), &side), "ok");
  EXPECT_EQ(side, TradeSide::Sell);
  EXPECT_EQ(read_text<TradeSide>(bytes({0xa3, 'B', 'u', 'y'}), &side), "ok");
  EXPECT_EQ(side, TradeSide::Buy);
  EXPECT_EQ(read_text<TradeSide>(bytes({0xc4, 0x04, 'S', 'e', 'l', 'l'}), &side), "ok");
  EXPECT_EQ(side, TradeSide::Sell);

  ExchangeName name{};
  EXPECT_EQ(read_text<ExchangeName>(bytes({0x18}), &name), "ok");
  EXPECT_EQ(name, ExchangeName::Xt);

  UserOrderTextAlign align{};
  for (auto form : {bytes({0xa4, 'L', 'e', 'f', 't'}), bytes({0xa6, 'C', 'e', 'n', 't', 'e', 'r'}),
                    bytes({0x00})}) {
    EXPECT_EQ(read_text<UserOrderTextAlign>(form, &align), "ok");
    EXPECT_EQ(align, UserOrderTextAlign::Center);
  }
  EXPECT_EQ(read_text<UserOrderTextAlign>(bytes({0x01}), &align), "ok");
  EXPECT_EQ(align, UserOrderTextAlign::Right);

  BalancesColumn column{};
  EXPECT_EQ(read_text<BalancesColumn>(bytes({0xcc, 0x08}), &column), "ok");
  EXPECT_EQ(column, BalancesColumn::Reset);
}

TEST(StoredEnumMsgpack, RefusedValues) {
  struct Case {
    std::string name;
    std::string text;
    std::string want;
  };
  const Case cases[] = {
      {"side 2", read_text<TradeSide>(bytes({0x02})),
       "invalid value: integer `2`, expected variant index 0 <= i < 2"},
      {"exchange 25", read_text<ExchangeName>(bytes({0x19})),
       "invalid value: integer `25`, expected variant index 0 <= i < 25"},
      {"int 8", read_text<TradeSide>(bytes({0xd0, 0x01})),
       "invalid type: integer `1`, expected variant identifier"},
      {"negative fixint", read_text<TradeSide>(bytes({0xff})),
       "invalid type: integer `-1`, expected variant identifier"},
      {"nil", read_text<TradeSide>(bytes({0xc0})),
       "invalid type: unit value, expected variant identifier"},
      {"true", read_text<TradeSide>(bytes({0xc3})),
       "invalid type: boolean `true`, expected variant identifier"},
      {"array", read_text<TradeSide>(bytes({0x90})),
       "invalid type: sequence, expected variant identifier"},
      {"lower-case alias", read_text<UserOrderTextAlign>(bytes({0xa4, 'l', 'e', 'f', 't'})),
       "unknown variant `left`, expected one of `Center`, `Left`, `Right`"},
      {"two names", read_text<TradeSide>(bytes({0xa3, 'b', 'u', 'y'})),
       "unknown variant `buy`, expected `Buy` or `Sell`"},
      {"cut uint 16", read_text<TradeSide>(bytes({0xcd, 0x00})),
       "IO error while reading data: failed to fill whole buffer"},
      {"empty", read_text<TradeSide>(""),
       "IO error while reading marker: failed to fill whole buffer"},
      {"reserved", read_text<TradeSide>(bytes({0xc1})), "wrong msgpack marker Reserved"},
      {"cut string", read_text<TradeSide>(bytes({0xa3, 'B'})),
       "IO error while reading data: unexpected end of file"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.text, c.want) << c.name;
}

TEST(StoredEnumMsgpack, WritersUseNames) {
  EXPECT_EQ(to_msgpack(TradeSide::Sell), bytes({0xa4, 'S', 'e', 'l', 'l'}));
  EXPECT_EQ(to_msgpack(PaneHotkey::Close), bytes({0xa5, 'C', 'l', 'o', 's', 'e'}));
}

TEST(StoredRecordMsgpack, KindMismatchNamesTheRecord) {
  EXPECT_EQ(read_text<market::Exchange>(bytes({0xa3, 'a', 'b', 'c'})),
            "invalid type: string \"abc\", expected struct Exchange");
  EXPECT_EQ(read_text<TradesFilter>(bytes({0x05})),
            "invalid type: integer `5`, expected struct TradesFilter");
}

TEST(StoredEnumIndex, VariantFromIndex) {
  EXPECT_EQ(variant_from_index<TradeSide>(1), TradeSide::Sell);
  EXPECT_EQ(variant_from_index<ExchangeName>(24), ExchangeName::Xt);
  EXPECT_EQ(variant_from_index<KeyType>(0), KeyType::Named);
  EXPECT_EQ(variant_from_index<TfAlarmInterval>(3), TfAlarmInterval::H4);
  EXPECT_EQ(variant_from_index<RenderMode>(3), RenderMode::BidMinusAsk);
  EXPECT_EQ(variant_from_index<TradeSide>(2).error().to_string(),
            "invalid value: integer `2`, expected variant index 0 <= i < 2");
  EXPECT_EQ(variant_from_index<PaneHotkey>(4).error().to_string(),
            "invalid value: integer `4`, expected variant index 0 <= i < 4");
}

}  // namespace
}  // namespace vantrell::core::records

namespace vantrell::core::records {
namespace {

TEST(StoredEnumMsgpack, SingleEntryMapForm) {
  TradeSide side{};
  EXPECT_EQ(read_text<TradeSide>(bytes({0x81, 0xa4, 'S', 'e', 'l', 'l', 0xc0}), &side), "ok");
  EXPECT_EQ(side, TradeSide::Sell);
  EXPECT_EQ(read_text<TradeSide>(bytes({0x81, 0x01, 0xc0}), &side), "ok");
  EXPECT_EQ(side, TradeSide::Sell);
  EXPECT_EQ(read_text<TradeSide>(bytes({0x81, 0x01, 0x05})), "wrong msgpack marker FixPos(5)");
  EXPECT_EQ(read_text<TradeSide>(bytes({0x82, 0x01, 0xc0, 0x00, 0xc0})),
            "invalid length 2, expected map with a single key");
}

}  // namespace
}  // namespace vantrell::core::records

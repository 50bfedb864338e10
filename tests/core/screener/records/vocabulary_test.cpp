// The screener's vocabulary enums in every format, and the section and scope filter records.
#include "core/screener/records/vocabulary.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "base/serde/serde.h"
#include "core/screener/records/scope.h"
#include "tests/core/records/msgpack_builder.h"

namespace vantrell::core::screener::records {
namespace {

using records_test::Mp;

template <class T>
std::string read_error(Format f, std::string_view text) {
  auto r = f == Format::MessagePack ? from_msgpack<T>(text) : from_bytes<T>(f, text);
  return r ? std::string("ok") : r.error().to_string();
}
template <class T>
std::string json_error(std::string_view text) {
  auto r = from_json<T>(text);
  return r ? std::string("ok") : r.error().to_string();
}

TEST(ScreenerVocabulary, NamesInEveryFormat) {
  // The lower-case texts read everywhere; other spellings are refused everywhere.
  for (Format f : {Format::Ron, Format::Yaml}) {
    EXPECT_EQ(from_bytes<Market>(f, "spot").value(), Market::Spot);
    EXPECT_EQ(from_bytes<Side>(f, "bid").value(), Side::Bid);
    EXPECT_EQ(from_bytes<ActivityTag>(f, "non_yorsh").value(), ActivityTag::NonYorsh);
    EXPECT_NE(read_error<Market>(f, "Spot"), "ok");
    EXPECT_NE(read_error<Side>(f, "BID"), "ok");
    EXPECT_NE(read_error<ActivityTag>(f, "non-yorsh"), "ok");
  }
  EXPECT_EQ(from_json<DensityStatus>(R"("dead")").value(), DensityStatus::Dead);
  EXPECT_EQ(from_json<DensityStatus>(R"({"dead":null})").value(), DensityStatus::Dead);
  EXPECT_EQ(from_json<DensityStatus>(R"({"dead":{}})").value(), DensityStatus::Dead);
  for (std::string_view bad : {R"({"dead":1})", R"({"dead":null,"alive":null})", "2", R"("Dead")"})
    EXPECT_NE(json_error<DensityStatus>(bad), "ok") << bad;
  EXPECT_EQ(from_bytes<DensityStatus>(Format::Yaml, "!dead").value(), DensityStatus::Dead);
  EXPECT_NE(read_error<DensityStatus>(Format::Yaml, "Dead"), "ok");
  const std::string unknown = read_error<DensityEventKind>(Format::Yaml, "gone");
  EXPECT_NE(unknown.find("unknown variant `gone`, expected one of `new`, `update`, `touched`, "
                         "`reduced`, `dead`, `reappeared`"),
            std::string::npos)
      << unknown;

  // MessagePack: text, bytes or the index; an index past the end gives the range.
  EXPECT_EQ(from_msgpack<Market>(Mp().uint(1)).value(), Market::Futures);
  EXPECT_EQ(from_msgpack<DensityStatus>(Mp().uint(1)).value(), DensityStatus::Reduced);
  EXPECT_EQ(from_msgpack<DensityEventKind>(Mp().uint(1)).value(), DensityEventKind::Update);
  EXPECT_EQ(from_msgpack<Side>(Mp().bin("ask")).value(), Side::Ask);
  EXPECT_NE(read_error<Market>(Format::MessagePack, Mp().uint(2)).find("variant index 0 <= i < 2"),
            std::string::npos);
  EXPECT_NE(read_error<Side>(Format::MessagePack, Mp().uint(2)), "ok");
  EXPECT_NE(read_error<Side>(Format::MessagePack, Mp().nil()), "ok");
  // Whatever form a value was read from, it is written back in the writer's form.
  const DensityEventKind dead = from_msgpack<DensityEventKind>(Mp().uint(4)).value();
  EXPECT_EQ(to_msgpack(dead), Mp().str("dead").bytes());
  EXPECT_EQ(
      to_bytes(Format::Yaml, from_bytes<DensityStatus>(Format::Yaml, "!dead").value()).value(),
      "dead\n");
  EXPECT_EQ(to_bytes(Format::Ron,
                     std::vector<std::pair<Side, FilterMark>>{{Side::Bid, FilterMark::Include}})
                    .value()
                    .find("(bid, include)") != std::string::npos,
            true);
}

TEST(DensityFilterRecords, SectionFilterForms) {
  // Empty forms give the default, whose multiple is "1".
  for (auto r : {from_bytes<SectionFilter>(Format::Ron, "()"),
                 from_bytes<SectionFilter>(Format::Ron, "SectionFilter()"),
                 from_msgpack<SectionFilter>(Mp().map(0)), from_msgpack<SectionFilter>(Mp().arr(0)),
                 from_msgpack<SectionFilter>(Mp().bin(""))}) {
    ASSERT_TRUE(r) << r.error().to_string();
    EXPECT_EQ(*r, SectionFilter{});
    EXPECT_EQ(r->avg_multiplier, "1");
  }
  EXPECT_NE(read_error<SectionFilter>(Format::Ron, "Scope()"), "ok");
  auto marks = from_bytes<SectionFilter>(
                   Format::Ron, "(side_marks: [(bid, include), (bid, exclude)], later: [1])")
                   .value();
  ASSERT_EQ(marks.side_marks.size(), 2u);
  EXPECT_EQ(marks.side_marks[1].second, FilterMark::Exclude);
  EXPECT_NE(read_error<SectionFilter>(Format::Ron, "(min_touch: \"1\", min_touch: \"2\")"), "ok");
  EXPECT_NE(read_error<SectionFilter>(Format::Ron, "(side_marks: [(bid)])"), "ok");
  EXPECT_NE(read_error<SectionFilter>(Format::Ron, "(status_marks: [(Alive, include)])"), "ok");

  // A bare YAML number is a text, written back quoted; odd texts survive RON.
  auto typed = from_bytes<SectionFilter>(Format::Yaml, "min_initial: 5000\n").value();
  EXPECT_EQ(typed.min_initial, "5000");
  const std::string yaml = to_bytes(Format::Yaml, typed).value();
  EXPECT_NE(yaml.find("min_initial: '5000'\n"), std::string::npos) << yaml;
  EXPECT_NE(yaml.find("max_initial: ''\n"), std::string::npos) << yaml;
  SectionFilter odd;
  odd.max_eaten = "a \"quoted\"\nline";
  odd.avg_multiplier = "";
  EXPECT_EQ(from_bytes<SectionFilter>(Format::Ron, to_bytes(Format::Ron, odd).value()).value(),
            odd);

  // MessagePack: positions as keys (16 and up skipped), short arrays, a mark by index.
  auto by_pos = from_msgpack<SectionFilter>(
      Mp().map(3).uint(0).arr(1).arr(2).str("ask").uint(2).uint(15).str("3").uint(16).str("x"));
  ASSERT_TRUE(by_pos) << by_pos.error().to_string();
  EXPECT_EQ(by_pos->side_marks.front(), std::make_pair(Side::Ask, FilterMark::Exclude));
  EXPECT_EQ(by_pos->avg_multiplier, "3");
  EXPECT_NE(read_error<SectionFilter>(Format::MessagePack,
                                      Mp().map(1).uint(0).arr(1).arr(2).str("ask").uint(3)),
            "ok");
  auto three = from_msgpack<SectionFilter>(Mp().arr(3).arr(0).arr(0).arr(0)).value();
  EXPECT_EQ(three, SectionFilter{});
  Mp seventeen;
  seventeen.arr(17).arr(0).arr(0).arr(0);
  for (int i = 0; i < 14; ++i) seventeen.str("");
  EXPECT_NE(read_error<SectionFilter>(Format::MessagePack, seventeen), "ok");
  EXPECT_NE(read_error<SectionFilter>(Format::MessagePack, Mp().bin("\x01")), "ok");
}

TEST(DensityFilterRecords, ScopeAndMarketFilters) {
  for (auto r : {from_bytes<Scope>(Format::Yaml, "{}"), from_bytes<Scope>(Format::Ron, "()"),
                 from_bytes<Scope>(Format::Ron, "Scope()"), from_msgpack<Scope>(Mp().map(0)),
                 from_msgpack<Scope>(Mp().arr(0))}) {
    ASSERT_TRUE(r) << r.error().to_string();
    EXPECT_EQ(*r, Scope{});
  }
  EXPECT_NE(read_error<Scope>(Format::Ron, "MarketFilters()"), "ok");
  EXPECT_EQ(read_error<MarketFilters>(Format::Ron, "MarketFilters()"), "ok");
  auto spot_only =
      from_bytes<MarketFilters>(Format::Yaml, "spot:\n  min_initial: x\nextra: [1]\n").value();
  EXPECT_EQ(spot_only.spot.min_initial, "x");
  EXPECT_EQ(spot_only.futures, SectionFilter{});

  auto twice = from_bytes<Scope>(Format::Yaml,
                                 "per_exchange:\n  Okx:\n    spot: {min_current: a}\n"
                                 "  Okx:\n    spot: {min_current: b}\n  Reya:\n  Polymarket: {}\n")
                   .value();
  EXPECT_EQ(twice.per_exchange.size(), 3u);
  EXPECT_EQ(twice.per_exchange.at(market::ExchangeName::Okx).spot.min_current, "b");
  EXPECT_NE(read_error<Scope>(Format::Yaml, "per_exchange:\n  binance: {}\n"), "ok");
  EXPECT_NE(read_error<Scope>(Format::Yaml, "all: {}\nall: {}\n"), "ok");
  EXPECT_TRUE(from_bytes<Scope>(Format::Yaml, "per_exchange:\n")->per_exchange.empty());

  auto one = from_msgpack<Scope>(Mp().arr(1).map(1).str("spot").map(1).str("min_eaten").str("9"));
  ASSERT_TRUE(one) << one.error().to_string();
  EXPECT_EQ(one->all.spot.min_eaten, "9");
  EXPECT_TRUE(one->per_exchange.empty());
  EXPECT_NE(read_error<Scope>(Format::MessagePack, Mp().arr(3).map(0).map(0).map(0)), "ok");

  Scope s;
  s.all.futures.min_initial = "100";
  s.per_exchange[market::ExchangeName::BingX].spot.side_marks = {{Side::Ask, FilterMark::Include}};
  s.per_exchange[market::ExchangeName::Bitmart].futures.avg_multiplier = "2";
  for (Format f : {Format::Ron, Format::Yaml}) {
    const std::string text = to_bytes(f, s).value();
    EXPECT_EQ(from_bytes<Scope>(f, text).value(), s) << text;
  }
  EXPECT_NE(to_bytes(Format::Ron, s).value().find("BingX: ("), std::string::npos);
  EXPECT_EQ(from_msgpack<Scope>(to_msgpack(s)).value(), s);

  // The panel shows an exchange's own filters, else the ones for all exchanges.
  EXPECT_EQ(&selected_filters(s, ScopeSel{}), &s.all);
  EXPECT_EQ(&selected_filters(s, ScopeExchange{market::ExchangeName::Bitmart}),
            &s.per_exchange.at(market::ExchangeName::Bitmart));
  EXPECT_EQ(&selected_filters(s, ScopeExchange{market::ExchangeName::Okx}), &s.all);
}

}  // namespace
}  // namespace vantrell::core::screener::records

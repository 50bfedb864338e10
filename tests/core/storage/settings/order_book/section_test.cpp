// The `order_book` section record in YAML, RON and MessagePack: key rules, defaults, the
// per-exchange records and their keys.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/serde/serde.h"
#include "core/storage/settings/order_book/order_book.h"
#include "tests/core/records/msgpack_builder.h"
#include "tests/core/storage/settings/order_book/forms.h"

namespace order_book_test {
namespace {

using namespace vantrell::core::storage::settings::order_book;
using records_test::Mp;
using testing::HasSubstr;
using vantrell::Decimal;
using vantrell::TimeDelta;

// A record with the section as a required member, for the empty-value rule of YAML.
struct Holder {
  OrderBook order_book;
};
BOOST_DESCRIBE_STRUCT(Holder, (), (order_book))
void serde_record(vantrell::serde::RecordBuilder<Holder>& r) {
  r.name("Holder");
}

std::string indented(std::string_view text, std::string_view pad) {
  std::string out;
  std::size_t start = 0;
  while (start < text.size()) {
    auto end = std::min(text.find('\n', start), text.size());
    out += std::string(pad) + std::string(text.substr(start, end - start)) + "\n";
    start = end + 1;
  }
  return out;
}

TEST(OrderBookSection, RequiredKeysOnlyTakeKeyDefaults) {
  auto book = yaml<OrderBook>(kRequiredOrderBook);
  ASSERT_TRUE(book) << book.error().to_string();
  EXPECT_TRUE(book->show_arbitrage);
  EXPECT_TRUE(book->show_sml);
  EXPECT_EQ(book->sml_threshold_pct, Decimal(20));
  EXPECT_FALSE(book->sml_auto_sl);
  EXPECT_EQ(book->sml_order_type, SmlOrderType::Limit);
  // An absent display or cluster is the record default, not the per-key defaults.
  EXPECT_EQ(book->display, Display{});
  EXPECT_EQ(book->display.main_levels_multiplier, 50u);
  EXPECT_EQ(book->cluster, Cluster{});
  EXPECT_TRUE(book->exchange_overrides.empty());
  EXPECT_EQ(book->fonts.trade_print_value, (Font{12, false}));
  EXPECT_EQ(book->fonts.trade_print_max, (Font{48, false}));
  EXPECT_EQ(book->show_ping_duration, TimeDelta::seconds(60));
  // The default record reads the same as these keys.
  EXPECT_EQ(*book, OrderBook{});
}

TEST(OrderBookSection, FirstMissingRequiredKeyInDeclaredOrder) {
  struct Case {
    std::initializer_list<std::string_view> removed;
    std::string_view named;
  };
  const Case cases[] = {
      {{"max_depth", "values_in"}, "max_depth"},
      {{"trading", "fonts"}, "trading"},
      {{"values_in", "fonts"}, "values_in"},
      {{"fonts"}, "fonts"},
      {{"volume_presets"}, "volume_presets"},
      {{"show_ping_duration"}, "show_ping_duration"},
      {{"instant_order_display"}, "instant_order_display"},
      {{"dynamic_price_rescale", "trades"}, "dynamic_price_rescale"},
  };
  for (const auto& c : cases) {
    std::string text = without(kRequiredOrderBook, c.removed);
    std::string expected = "missing field `" + std::string(c.named) + "`";
    EXPECT_EQ(yaml_error<OrderBook>(text), expected) << c.named;
  }
}

TEST(OrderBookSection, EmptyYamlValueFailsOnMaxDepth) {
  EXPECT_THAT(yaml_error<Holder>("order_book:\n"), HasSubstr("missing field `max_depth`"));
  auto held = yaml<Holder>("order_book:\n" + indented(kRequiredOrderBook, "  "));
  ASSERT_TRUE(held) << held.error().to_string();
}

TEST(OrderBookSection, KeyRules) {
  std::string text(kRequiredOrderBook);
  EXPECT_THAT(yaml_error<OrderBook>(text + "max_depth: 400\n"),
              HasSubstr("duplicate field `max_depth`"));
  auto extra = yaml<OrderBook>(text + "unknown_key: {a: [1, 2]}\n");
  ASSERT_TRUE(extra) << extra.error().to_string();
  EXPECT_THAT(to_yaml(*extra), testing::Not(HasSubstr("unknown_key")));

  EXPECT_THAT(yaml_error<OrderBook>(without(text, {"max_depth"}) + "max_depth: -1\n"),
              HasSubstr("invalid value: integer `-1`, expected usize"));
  EXPECT_THAT(yaml_error<OrderBook>(without(text, {"scroll_step"}) + "scroll_step: 4294967296\n"),
              HasSubstr("expected u32"));
  auto market = yaml<OrderBook>(text + "sml_order_type: Market\n");
  ASSERT_TRUE(market);
  EXPECT_EQ(market->sml_order_type, SmlOrderType::Market);
  EXPECT_THAT(yaml_error<OrderBook>(text + "sml_order_type: market\n"),
              HasSubstr("unknown variant `market`, expected `Limit` or `Market`"));
  auto pct =
      yaml<OrderBook>(without(text, {"max_volume_percentile"}) + "max_volume_percentile: 0.99\n");
  ASSERT_TRUE(pct);
  EXPECT_EQ(pct->max_volume_percentile, Decimal::parse_or_panic("0.99"));
}

TEST(OrderBookSection, PingDurationInWholeSeconds) {
  std::string base = without(kRequiredOrderBook, {"show_ping_duration"});
  auto negative = yaml<OrderBook>(base + "show_ping_duration: -5\n");
  ASSERT_TRUE(negative) << negative.error().to_string();
  EXPECT_EQ(negative->show_ping_duration, TimeDelta::seconds(-5));
  EXPECT_THAT(to_yaml(*negative), HasSubstr("show_ping_duration: -5\n"));

  auto at_bound = yaml<OrderBook>(base + "show_ping_duration: 9223372036854775\n");
  EXPECT_TRUE(at_bound);
  EXPECT_THAT(yaml_error<OrderBook>(base + "show_ping_duration: 9223372036854776\n"),
              HasSubstr("invalid value"));
  EXPECT_THAT(yaml_error<OrderBook>(base + "show_ping_duration: 1.5\n"),
              HasSubstr("invalid type: floating point `1.5`, expected i64"));

  // Written truncated toward zero.
  OrderBook book;
  book.show_ping_duration = TimeDelta::milliseconds(-1500);
  EXPECT_THAT(to_yaml(book), HasSubstr("show_ping_duration: -1\n"));
  book.show_ping_duration = TimeDelta::milliseconds(90'700);
  EXPECT_THAT(to_yaml(book), HasSubstr("show_ping_duration: 90\n"));
}

TEST(OrderBookSection, DefaultIsWrittenWithNineteenKeys) {
  std::string text = to_yaml(OrderBook{});
  EXPECT_THAT(text, HasSubstr("max_volume_percentile: '1.0'\n"));
  EXPECT_THAT(text, HasSubstr("sml_threshold_pct: '20'\n"));
  EXPECT_THAT(text, HasSubstr("large_print_min_size: '100000'\n"));
  EXPECT_THAT(text, HasSubstr("sml_order_type: Limit\n"));
  EXPECT_THAT(text, testing::Not(HasSubstr("exchange_overrides")));
  std::size_t top_keys = 0;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) top_keys += !line.empty() && line[0] != ' ';
  EXPECT_EQ(top_keys, 19u);
  auto back = yaml<OrderBook>(text);
  ASSERT_TRUE(back) << back.error().to_string();
  EXPECT_EQ(*back, OrderBook{});
}

TEST(OrderBookSection, ExchangeOverridesByVariantName) {
  std::string entry = indented(kRequiredOrderBook, "    ");
  std::string base(kRequiredOrderBook);

  auto one = yaml<OrderBook>(base + "exchange_overrides:\n  Bybit:\n" + entry);
  ASSERT_TRUE(one) << one.error().to_string();
  ASSERT_EQ(one->exchange_overrides.size(), 1u);
  ASSERT_NE(one->exchange_overrides.get(ExchangeName::Bybit), nullptr);

  EXPECT_THAT(yaml_error<OrderBook>(base + "exchange_overrides:\n  binance:\n" + entry),
              HasSubstr("Unknown exchange: binance"));
  // A bad record is reported before a key that names no exchange.
  EXPECT_THAT(yaml_error<OrderBook>(base + "exchange_overrides:\n  Foo:\n" +
                                    indented(without(kRequiredOrderBook, {"scroll_step"}), "    ")),
              HasSubstr("missing field `scroll_step`"));
  EXPECT_THAT(yaml_error<OrderBook>(base + "exchange_overrides:\n  Bybit: {}\n"),
              HasSubstr("missing field `max_depth`"));

  // The later of two equal keys wins.
  auto twice = yaml<OrderBook>(
      base + "exchange_overrides:\n  Okx:\n" + entry + "  Okx:\n" +
      indented(without(kRequiredOrderBook, {"max_depth"}) + "max_depth: 120", "    "));
  ASSERT_TRUE(twice) << twice.error().to_string();
  ASSERT_EQ(twice->exchange_overrides.size(), 1u);
  EXPECT_EQ(twice->exchange_overrides.get(ExchangeName::Okx)->max_depth, 120u);
}

TEST(OrderBookSection, OverrideWrittenAsFullRecordWithoutItsEmptyMap) {
  OrderBook book;
  book.exchange_overrides.emplace(ExchangeName::Okx, std::make_unique<OrderBook>());
  book.exchange_overrides.get(ExchangeName::Okx)->scroll_step = 9;
  std::string text = to_yaml(book);
  EXPECT_THAT(text, HasSubstr("exchange_overrides:\n  Okx:\n    max_depth: 300\n"));
  EXPECT_EQ(text.find("exchange_overrides"), text.rfind("exchange_overrides"));
  for (auto format : {vantrell::Format::Yaml, vantrell::Format::Ron, vantrell::Format::Json}) {
    auto bytes = vantrell::to_bytes(format, book);
    ASSERT_TRUE(bytes);
    auto back = vantrell::from_bytes<OrderBook>(format, *bytes);
    ASSERT_TRUE(back) << back.error().to_string() << "\n" << *bytes;
    EXPECT_EQ(*back, book);
  }
  auto back = vantrell::from_msgpack<OrderBook>(vantrell::to_msgpack(book));
  ASSERT_TRUE(back) << back.error().to_string();
  EXPECT_EQ(*back, book);
}

TEST(OrderBookSection, RonForm) {
  std::string text = to_ron(OrderBook{});
  EXPECT_THAT(text, HasSubstr("max_volume_percentile: \"1.0\""));
  EXPECT_THAT(text, testing::Not(HasSubstr("OrderBook(")));
  auto named = ron<OrderBook>("OrderBook" + text);
  ASSERT_TRUE(named) << named.error().to_string();
  EXPECT_EQ(*named, OrderBook{});

  std::string inner = text.substr(0, text.rfind(')'));
  auto quoted = ron<OrderBook>(inner + "exchange_overrides: {\"Binance\": " + text + "})");
  ASSERT_TRUE(quoted) << quoted.error().to_string();
  EXPECT_NE(quoted->exchange_overrides.get(ExchangeName::Binance), nullptr);
  // A bare name is no string.
  EXPECT_NE(ron_error<OrderBook>(inner + "exchange_overrides: {Binance: " + text + "})"), "ok");
  EXPECT_THAT(ron_error<OrderBook>(inner + "exchange_overrides: {\"BINANCE\": " + text + "})"),
              HasSubstr("Unknown exchange: BINANCE"));
}

// MessagePack array form: element i is field i.
std::string positional(std::size_t n, const std::string& overrides = Mp().map(0).bytes()) {
  Mp m;
  m.arr(n);
  std::size_t i = 0;
  auto next = [&](auto&& add) {
    if (i++ < n) add();
  };
  next([&] { m.uint(300); });
  next([&] { m.uint(4); });
  next([&] { m.uint(5); });
  next([&] { m.str("1.0"); });
  next([&] { m.boolean(true); });
  next([&] { m.boolean(true); });
  next([&] { m.boolean(true); });
  next([&] { m.str("20"); });
  next([&] { m.boolean(false); });
  next([&] { m.str("Limit"); });
  next([&] { m.str("Quote"); });
  next([&] { m.uint(60); });
  next([&] { m.raw(vantrell::to_msgpack(Trades{})); });
  next([&] { m.raw(vantrell::to_msgpack(Trading{})); });
  next([&] { m.boolean(true); });
  next([&] { m.raw(vantrell::to_msgpack(Fonts{})); });
  next([&] { m.raw(vantrell::to_msgpack(Volumes{})); });
  next([&] { m.raw(vantrell::to_msgpack(Display{})); });
  next([&] { m.raw(vantrell::to_msgpack(Cluster{})); });
  next([&] { m.raw(overrides); });
  next([&] { m.nil(); });
  return m.bytes();
}

TEST(OrderBookSection, MessagePackArrayForm) {
  auto seventeen = vantrell::from_msgpack<OrderBook>(positional(17));
  ASSERT_TRUE(seventeen) << seventeen.error().to_string();
  EXPECT_EQ(*seventeen, OrderBook{});
  EXPECT_EQ(msgpack_error<OrderBook>(positional(7)),
            "invalid length 10, expected struct OrderBook with 20 elements");
  EXPECT_EQ(msgpack_error<OrderBook>(positional(12)),
            "invalid length 12, expected struct OrderBook with 20 elements");
  EXPECT_EQ(msgpack_error<OrderBook>(positional(3)),
            "invalid length 3, expected struct OrderBook with 20 elements");
  EXPECT_EQ(msgpack_error<OrderBook>(positional(21)), "array had incorrect length, expected 20");
  EXPECT_EQ(msgpack_error<OrderBook>(Mp().map(0).bytes()), "missing field `max_depth`");
  EXPECT_EQ(msgpack_error<OrderBook>(Mp().map(1).str("max_depth").i8(-1).bytes()),
            "invalid value: integer `-1`, expected usize");
  EXPECT_EQ(msgpack_error<OrderBook>(
                Mp().map(2).str("values_in").str("Quote").uint(10).str("Quote").bytes()),
            "duplicate field `values_in`");
  EXPECT_EQ(msgpack_error<OrderBook>(Mp().bin("\x01\x01\x01").bytes()),
            "invalid length 3, expected struct OrderBook with 20 elements");
  EXPECT_EQ(msgpack_error<OrderBook>(Mp().bin("\x01\x01\x01\x01\x01").bytes()),
            "invalid type: integer `1`, expected a boolean");
}

TEST(OrderBookSection, MessagePackOverrides) {
  std::string full = vantrell::to_msgpack(OrderBook{});
  auto with = [](const Mp& overrides) { return positional(20, overrides.bytes()); };
  auto one = vantrell::from_msgpack<OrderBook>(with(Mp().map(1).str("Bybit").raw(full)));
  ASSERT_TRUE(one) << one.error().to_string();
  EXPECT_NE(one->exchange_overrides.get(ExchangeName::Bybit), nullptr);
  EXPECT_EQ(msgpack_error<OrderBook>(with(Mp().map(1).str("bybit").raw(full))),
            "Unknown exchange: bybit");
  EXPECT_EQ(msgpack_error<OrderBook>(with(Mp().map(1).str("Bybit").map(0))),
            "missing field `max_depth`");
  EXPECT_EQ(msgpack_error<OrderBook>(with(Mp().arr(0))), "invalid type: sequence, expected a map");
  EXPECT_EQ(msgpack_error<OrderBook>(with(Mp().map(1).uint(3).raw(full))),
            "invalid type: integer `3`, expected a string");
}

}  // namespace
}  // namespace order_book_test

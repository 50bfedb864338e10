#include <gtest/gtest.h>

#include "tests/base/serde/records.h"

using namespace serde_test;
using vantrell::from_msgpack;
using vantrell::to_msgpack;

namespace {

std::string bytes(std::initializer_list<int> b) {
  std::string s;
  for (int x : b) s += static_cast<char>(x);
  return s;
}

struct Sided {
  Side side = Side::Bid;
};
BOOST_DESCRIBE_STRUCT(Sided, (), (side))
inline void serde_record(vantrell::serde::RecordBuilder<Sided>& r) { r.name("Sided"); }

template <class T>
std::string mp_error(const std::string& in) {
  auto r = from_msgpack<T>(in);
  return r ? std::string("ok") : r.error().to_string();
}

TEST(MsgPackWrite, GoldenBytesShortestForms) {
  EXPECT_EQ(to_msgpack(std::map<std::string, int>{}), bytes({0x80}));
  EXPECT_EQ(to_msgpack(std::uint64_t{5}), bytes({0x05}));
  EXPECT_EQ(to_msgpack(std::int64_t{200}), bytes({0xcc, 0xc8}));
  EXPECT_EQ(to_msgpack(std::int32_t{-1}), bytes({0xff}));
  EXPECT_EQ(to_msgpack(std::int32_t{-33}), bytes({0xd0, 0xdf}));
  EXPECT_EQ(to_msgpack(std::uint32_t{65536}), bytes({0xce, 0x00, 0x01, 0x00, 0x00}));
  EXPECT_EQ(to_msgpack(std::string(40, 'a')).substr(0, 2), bytes({0xd9, 40}));
  EXPECT_EQ(to_msgpack(std::optional<int>{}), bytes({0xc0}));
  EXPECT_EQ(to_msgpack(Side::Ask), bytes({0xa3, 'a', 's', 'k'}));
  EXPECT_EQ(to_msgpack(Pair{"A", "B"}),
            bytes({0x82, 0xa4, 'b', 'a', 's', 'e', 0xa1, 'A', 0xa5, 'q', 'u', 'o', 't', 'e', 0xa1, 'B'}));
  EXPECT_EQ(to_msgpack(Value{Single{1.5}}), bytes({0x81, 0xa6, 'S', 'i', 'n', 'g', 'l', 'e', 0xcb, 0x3f, 0xf8, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(to_msgpack(Value{Empty{}}), bytes({0xa6, 'T', 'h', 'e', 'm', 'e', 'd'}));
}

TEST(MsgPackRead, RoundTrips) {
  Settings s;
  s.name = "n";
  s.interval = 70000;
  s.tags = {"a", "b"};
  s.limits = {{"x", -5}, {"y", 1LL << 40}};
  s.side = Side::Bid;
  auto back = from_msgpack<Settings>(to_msgpack(s));
  ASSERT_TRUE(back) << back.error().to_string();
  EXPECT_EQ(*back, s);
  std::vector<Value> values{Single{2}, Range{1, 3}, Line{-1, 4}, Empty{}};
  auto v = from_msgpack<std::vector<Value>>(to_msgpack(values));
  ASSERT_TRUE(v) << v.error().to_string();
  EXPECT_EQ(*v, values);
  std::map<Pair, std::set<std::string>> keyed{{{"a", "b"}, {"z", "y"}}};
  auto k = from_msgpack<decltype(keyed)>(to_msgpack(keyed));
  ASSERT_TRUE(k);
  EXPECT_EQ(*k, keyed);
}

TEST(MsgPackRead, RecordForms) {
  // By name in any order, by position, as an array; unknown keys skipped.
  const std::string forms[] = {
      bytes({0x82, 0xa5, 'q', 'u', 'o', 't', 'e', 0xa1, 'B', 0xa4, 'b', 'a', 's', 'e', 0xa1, 'A'}),
      bytes({0x82, 0x01, 0xa1, 'B', 0x00, 0xa1, 'A'}),
      bytes({0x92, 0xa1, 'A', 0xa1, 'B'}),
      bytes({0x83, 0xa1, 'x', 0x91, 0xc0, 0x00, 0xc4, 0x01, 'A', 0x01, 0xa1, 'B'}),
  };
  for (const auto& f : forms) {
    auto p = from_msgpack<Pair>(f);
    ASSERT_TRUE(p) << p.error().to_string();
    EXPECT_EQ(*p, (Pair{"A", "B"}));
  }
  struct Case {
    std::string in;
    std::string expected;
  };
  const Case cases[] = {
      {bytes({0x80}), "missing field `base`"},
      {bytes({0x81, 0xa4, 'b', 'a', 's', 'e', 0xa1, 'A'}), "missing field `quote`"},
      {bytes({0x82, 0xa4, 'b', 'a', 's', 'e', 0xa1, 'A', 0xa4, 'b', 'a', 's', 'e', 0xa1, 'A'}), "duplicate field `base`"},
      {bytes({0x90}), "invalid length 0, expected struct SymbolPair with 2 elements"},
      {bytes({0x91, 0xa1, 'A'}), "invalid length 1, expected struct SymbolPair with 2 elements"},
      {bytes({0x93, 0xa1, 'A', 0xa1, 'B', 0xa1, 'C'}), "array had incorrect length, expected 2"},
      {bytes({0xc4, 0x02, 18, 0}), "invalid type: integer `18`, expected a string"},
      {bytes({0xc4, 0x00}), "invalid length 0, expected struct SymbolPair with 2 elements"},
      {bytes({0xa3, 'a', 'b', 'c'}), "invalid type: string \"abc\", expected struct SymbolPair"},
      {bytes({0x82, 0xa4, 'b', 'a', 's'}), "IO error while reading data: unexpected end of file"},
      {bytes({0x82}), "IO error while reading marker: failed to fill whole buffer"},
      {bytes({0xc1}), "wrong msgpack marker Reserved"},
  };
  for (const auto& c : cases) EXPECT_EQ(mp_error<Pair>(c.in), c.expected);
}

TEST(MsgPackRead, BinaryDataAsFixedSizeRecord) {
  // One byte per field in declared order; bytes behind the last field are not looked at.
  EXPECT_EQ(*from_msgpack<Line>(bytes({0xc4, 0x03, 4, 5, 6})), (Line{4, 5}));
  EXPECT_EQ(*from_msgpack<Range>(bytes({0xc4, 0x03, 1, 2, 3})), (Range{1, 2}));
  EXPECT_EQ(mp_error<Range>(bytes({0xc4, 0x01, 1})), "invalid length 1, expected tuple struct Range with 2 elements");
  // A byte never names a case of an enumeration, while an integer elsewhere is an index.
  EXPECT_EQ(mp_error<Sided>(bytes({0xc4, 0x01, 0x00})), "invalid type: integer `0`, expected enum Side");
  EXPECT_EQ(from_msgpack<Sided>(bytes({0x91, 0x01}))->side, Side::Ask);
}

TEST(MsgPackRead, IntegersByValueNotEncoding) {
  EXPECT_EQ(*from_msgpack<std::uint32_t>(bytes({0xd0, 0x05})), 5u);
  EXPECT_EQ(*from_msgpack<std::uint32_t>(bytes({0xcf, 0, 0, 0, 0, 0xff, 0xff, 0xff, 0xff})), UINT32_MAX);
  EXPECT_EQ(mp_error<std::uint32_t>(bytes({0xcf, 0, 0, 0, 1, 0, 0, 0, 0})),
            "invalid value: integer `4294967296`, expected u32");
  EXPECT_EQ(mp_error<std::uint32_t>(bytes({0xff})), "invalid value: integer `-1`, expected u32");
  EXPECT_EQ(mp_error<std::uint32_t>(bytes({0xcb, 0x3f, 0xf0, 0, 0, 0, 0, 0, 0})),
            "invalid type: floating point `1.0`, expected u32");
  EXPECT_EQ(mp_error<std::uint32_t>(bytes({0xc0})), "invalid type: unit value, expected u32");
  EXPECT_EQ(mp_error<std::uint32_t>(bytes({0xcd, 0x01})), "IO error while reading data: failed to fill whole buffer");
  // Bytes after the top-level value are ignored.
  EXPECT_EQ(*from_msgpack<std::uint32_t>(bytes({0x07, 0xc1, 0xc1})), 7u);
  // Binary data in place of a list: one unsigned integer per byte.
  EXPECT_EQ(*from_msgpack<std::vector<std::uint16_t>>(bytes({0xc4, 0x02, 1, 2})), (std::vector<std::uint16_t>{1, 2}));
  EXPECT_EQ(*from_msgpack<std::string>(bytes({0xc4, 0x02, 'h', 'i'})), "hi");
  EXPECT_EQ(mp_error<std::string>(bytes({0xa2, 'h', 0xff})).substr(0, 30), "string found to be invalid utf");
  EXPECT_EQ(mp_error<std::string>(bytes({0xc4, 0x02, 'h', 0xff})), "invalid value: byte array, expected a string");
}

TEST(MsgPackRead, VariantIdentifiers) {
  struct Case {
    std::string in;
    std::string expected;  // "Buy"/"Sell" or the error
  };
  const Case cases[] = {
      {bytes({0xa3, 'B', 'u', 'y'}), "Buy"},
      {bytes({0x01}), "Sell"},
      {bytes({0xcc, 0x01}), "Sell"},
      {bytes({0xcd, 0x00, 0x01}), "Sell"},
      {bytes({0xce, 0, 0, 0, 0}), "Buy"},
      {bytes({0xcf, 0, 0, 0, 0, 0, 0, 0, 1}), "Sell"},
      {bytes({0xc4, 0x03, 'B', 'u', 'y'}), "Buy"},
      {bytes({0x81, 0xa4, 'S', 'e', 'l', 'l', 0xc0}), "Sell"},
      {bytes({0x02}), "invalid value: integer `2`, expected variant index 0 <= i < 2"},
      {bytes({0xd0, 0x01}), "invalid type: integer `1`, expected variant identifier"},
      {bytes({0xc0}), "invalid type: unit value, expected variant identifier"},
      {bytes({0xc3}), "invalid type: boolean `true`, expected variant identifier"},
      {bytes({0xcb, 0x3f, 0xf0, 0, 0, 0, 0, 0, 0}), "invalid type: floating point `1.0`, expected variant identifier"},
      {bytes({0x90}), "invalid type: sequence, expected variant identifier"},
      {bytes({0xa3, 'b', 'u', 'y'}), "unknown variant `buy`, expected `Buy` or `Sell`"},
      {bytes({0x81, 0xa4, 'S', 'e', 'l', 'l', 0x01}), "wrong msgpack marker FixPos(1)"},
      {bytes({0x82, 0xa4, 'S', 'e', 'l', 'l', 0xc0, 0xa3, 'B', 'u', 'y', 0xc0}),
       "invalid length 2, expected map with a single key"},
      {bytes({0xa2, 0xff, 0xfe}), "string found to be invalid utf8: invalid utf-8 sequence of 1 bytes from index 0"},
      {bytes({0xc4, 0x02, 0xff, 'x'}), "unknown variant `\xef\xbf\xbdx`, expected `Buy` or `Sell`"},
  };
  for (const auto& c : cases) {
    auto r = from_msgpack<TradeSide>(c.in);
    std::string got = r ? (*r == TradeSide::Buy ? "Buy" : "Sell") : r.error().to_string();
    EXPECT_EQ(got, c.expected);
  }
  EXPECT_EQ(mp_error<Align>(bytes({0xa4, 'l', 'e', 'f', 't'})),
            "unknown variant `left`, expected one of `Center`, `Left`, `Right`");
}

TEST(MsgPackRead, NestingBudget) {
  auto nested = [](int n) {
    std::string s(n, static_cast<char>(0x91));
    s += static_cast<char>(0x90);
    return s;
  };
  using Tree = vantrell::JsonValue;
  (void)sizeof(Tree);
  // 1024 nested arrays are read; the 1025th is refused (nested(n) is n + 1 arrays).
  struct Deep;
  EXPECT_EQ(mp_error<Pair>(nested(1023)), "invalid type: sequence, expected a string");
  EXPECT_EQ(mp_error<Loose>(nested(1023)), "data did not match any variant of untagged enum Loose");
  EXPECT_EQ(mp_error<Loose>(nested(1024)), "depth limit exceeded");
}

// A record map with a skipped key holding nested arrays: the map is level 1, and `levels`
// maps and arrays are open at once at the innermost array.
std::string record_nested(std::size_t levels) {
  std::string s = bytes({0x83, 0xa4, 'b', 'a',  's', 'e',  0xa1, 'A', 0xa5, 'q', 'u',
                         'o',  't',  'e', 0xa1, 'B', 0xa5, 'e',  'x', 't',  'r', 'a'});
  s += std::string(levels - 2, static_cast<char>(0x91));
  s += static_cast<char>(0x90);
  return s;
}

TEST(MsgPackRead, NestingBudgetCountsSkippedValues) {
  // At most 1024 maps and arrays are open at once, exactly.
  struct Case {
    std::size_t levels;
    const char* expected;
  };
  const Case cases[] = {{1023, "ok"}, {1024, "ok"}, {1025, "depth limit exceeded"}};
  for (const Case& c : cases) {
    EXPECT_EQ(mp_error<Pair>(record_nested(c.levels)), c.expected) << c.levels;
  }
}

}  // namespace

#include <gtest/gtest.h>

#include "base/log/filter.h"

namespace vantrell::log {
namespace {

struct FilterCase {
  const char* directives;
  const char* target;
  LogLevel level;
  bool admitted;
};

TEST(LogFilter, LongestMatchingTargetDecides) {
  const FilterCase cases[] = {
      {"vantrell_core=info,vantrell_core::order_book=debug", "vantrell_core::order_book",
       LogLevel::Debug, true},
      {"vantrell_core=info,vantrell_core::order_book=debug", "vantrell_core::order_book::l2",
       LogLevel::Trace, false},
      {"vantrell_core=info,vantrell_core::order_book=debug", "vantrell_core::stream",
       LogLevel::Debug, false},
      {"vantrell_core=info,vantrell_core::order_book=debug", "vantrell_core::stream",
       LogLevel::Info, true},
      // Order in the text does not matter.
      {"vantrell_core::order_book=debug,vantrell_core=info", "vantrell_core::order_book",
       LogLevel::Debug, true},
      // A longer target can also be stricter.
      {"okx=trace,okx::ws=warn", "okx::ws", LogLevel::Info, false},
      {"okx=trace,okx::ws=warn", "okx::rest", LogLevel::Trace, true},
      // Targets are plain text prefixes.
      {"screener=info", "screener::link", LogLevel::Info, true},
      {"vantrell=warn", "vantrell_core::x", LogLevel::Warn, true},
      // A bare level covers what no target covers, and is the least specific.
      {"debug,okx=warn", "bybit", LogLevel::Debug, true},
      {"debug,okx=warn", "okx", LogLevel::Info, false},
      // No directive covers the event: dropped.
      {"okx=info", "bybit", LogLevel::Error, false},
      {"", "vantrell", LogLevel::Error, false},
      // A target alone admits every level.
      {"mexc", "mexc::ws", LogLevel::Trace, true},
      {"okx=off", "okx", LogLevel::Error, false},
      {"OKX=Info", "OKX", LogLevel::Info, true},
      {"okx=3", "okx", LogLevel::Info, true},
      {"okx=3", "okx", LogLevel::Debug, false},
      {"0", "okx", LogLevel::Error, false},
      // Empty pieces are dropped.
      {",,okx=debug,", "okx", LogLevel::Debug, true},
  };
  for (const auto& c : cases) {
    auto filter = EnvFilter::parse(c.directives);
    EXPECT_EQ(filter.admits(c.level, c.target, nullptr), c.admitted)
        << c.directives << " / " << c.target << " / " << level_name(c.level);
  }
}

TEST(LogFilter, SameTargetIsReplacedAndOrderIsBySpecificity) {
  auto filter = EnvFilter::parse("okx=debug,info,vantrell_core::order_book=trace");
  filter.add_directive(*parse_directive("okx=info"));
  filter.add_directive(*parse_directive("screener::link=info"));
  EXPECT_EQ(filter.to_string(),
            "vantrell_core::order_book=trace,screener::link=info,okx=info,info");
  EXPECT_EQ(filter.static_level("okx::ws"), LevelFilter::Info);
  EXPECT_EQ(filter.max_level(), LevelFilter::Trace);
}

TEST(LogFilter, PiecesThatDoNotParseAreSkippedWithANote) {
  std::vector<std::string> notes;
  auto filter = EnvFilter::parse("okx=loud,bybit=debug,=info,a b=info", [&](auto piece, auto why) {
    notes.push_back(filter_parse_note(piece, why));
  });
  EXPECT_EQ(filter.to_string(), "bybit=debug");
  ASSERT_EQ(notes.size(), 3u);
  EXPECT_EQ(notes[0],
            "ignoring `okx=loud`: error parsing level filter: expected one of \"off\", "
            "\"error\", \"warn\", \"info\", \"debug\", \"trace\", or a number 0-5");
  EXPECT_EQ(notes[1], "ignoring `=info`: invalid filter directive");
  EXPECT_EQ(notes[2], "ignoring `a b=info`: invalid filter directive");
}

TEST(LogFilter, SpanQualifiersParse) {
  auto d = parse_directive("okx[ws{symbol=BTCUSDT}]=trace");
  ASSERT_TRUE(d.has_value());
  EXPECT_EQ(d->target, "okx");
  EXPECT_EQ(d->span, "ws");
  ASSERT_EQ(d->span_fields.size(), 1u);
  EXPECT_EQ(d->span_fields[0].name, "symbol");
  EXPECT_EQ(d->span_fields[0].value, "BTCUSDT");
  EXPECT_TRUE(d->is_dynamic());
  EXPECT_TRUE(parse_directive("[conn]=debug").has_value());
  EXPECT_FALSE(parse_directive("okx[ws").has_value());
  EXPECT_FALSE(parse_directive("okx[]=info").has_value());
}

}  // namespace
}  // namespace vantrell::log

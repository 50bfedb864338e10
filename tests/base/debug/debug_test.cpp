#include "base/debug/debug.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

#include <fmt/format.h>

namespace sample {

BOOST_DEFINE_ENUM_CLASS(TimeUnit, Second, Minute, Hour, Day, Week, Month, Year)

struct TimeFrame {
  TimeUnit unit;
  std::uint32_t interval;
};
BOOST_DESCRIBE_STRUCT(TimeFrame, (), (unit, interval))

struct Chart {
  std::string symbol;
  std::optional<TimeFrame> frame;
  std::vector<std::string> tags;
  std::map<std::string, int> counts;
};
BOOST_DESCRIBE_STRUCT(Chart, (), (symbol, frame, tags, counts))

// Cases of a variant: a tuple case, a struct case and a case without payload.
struct Request {
  std::string error;
  static constexpr bool debug_as_tuple = true;
};
BOOST_DESCRIBE_STRUCT(Request, (), (error))
struct HttpError {
  std::uint16_t status;
  std::string body;
};
BOOST_DESCRIBE_STRUCT(HttpError, (), (status, body))
struct ConnectionClosed {};
using Failure = std::variant<Request, HttpError, ConnectionClosed>;

struct Renamed {
  int x;
  static constexpr std::string_view debug_name = "Other";
};
BOOST_DESCRIBE_STRUCT(Renamed, (), (x))

// A type with its own form, found by argument-dependent lookup.
struct Price {
  long long mantissa;
  int scale;
};
void debug_fmt(vantrell::DebugWriter& w, const Price& p) {
  std::string digits = std::to_string(p.mantissa);
  w.write(digits.substr(0, digits.size() - p.scale) + "." + digits.substr(digits.size() - p.scale));
}

struct Legacy {
  std::string debug() const { return "Legacy!"; }
};

enum class Undescribed { A = 7 };

}  // namespace sample

namespace {

using vantrell::debug_text;
using vantrell::debug_text_pretty;

struct Case {
  std::string got;
  std::string_view want;
};

void expect_all(const std::vector<Case>& cases) {
  for (std::size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(cases[i].got, cases[i].want) << "case " << i;
  }
}

TEST(DebugText, Scalars) {
  expect_all({
      {debug_text(5), "5"},
      {debug_text(-12LL), "-12"},
      {debug_text(std::numeric_limits<std::uint64_t>::max()), "18446744073709551615"},
      {debug_text(std::uint8_t{200}), "200"},
      {debug_text(true), "true"},
      {debug_text(false), "false"},
      {debug_text(1.0), "1.0"},
      {debug_text(0.1), "0.1"},
      {debug_text(-2.5f), "-2.5"},
      {debug_text(1e16), "1e16"},
      {debug_text(1.5e-7), "1.5e-7"},
      {debug_text(0.0), "0.0"},
      {debug_text(std::numeric_limits<double>::infinity()), "inf"},
      {debug_text(std::numeric_limits<double>::quiet_NaN()), "NaN"},
      {debug_text('a'), "'a'"},
      {debug_text('\''), "'\\''"},
      {debug_text(sample::TimeUnit::Minute), "Minute"},
      {debug_text(static_cast<sample::TimeUnit>(42)), "42"},
      {debug_text(sample::Undescribed::A), "7"},
  });
}

TEST(DebugText, StringsAreQuotedWithEscapes) {
  expect_all({
      {debug_text(std::string("plain")), "\"plain\""},
      {debug_text("say \"hi\""), "\"say \\\"hi\\\"\""},
      {debug_text(std::string_view("a\\b")), "\"a\\\\b\""},
      {debug_text("l1\nl2\tx\r"), "\"l1\\nl2\\tx\\r\""},
      {debug_text(std::string("nul\0!", 5)), "\"nul\\0!\""},
      {debug_text("\x01\x1b\x7f"), "\"\\u{1}\\u{1b}\\u{7f}\""},
      {debug_text("it's"), "\"it's\""},
      {debug_text("Привет €"), "\"Привет €\""},
      {debug_text(std::string("bad\xff")), "\"bad\\xff\""},
      {debug_text(std::filesystem::path("/tmp/a b")), "\"/tmp/a b\""},
  });
}

TEST(DebugText, Composites) {
  sample::Chart chart{
      "BTCUSDT", sample::TimeFrame{sample::TimeUnit::Hour, 4}, {"A", "B"}, {{"x", 1}, {"y", 2}}};
  expect_all({
      {debug_text(sample::TimeFrame{sample::TimeUnit::Minute, 5}),
       "TimeFrame { unit: Minute, interval: 5 }"},
      {debug_text(chart),
       "Chart { symbol: \"BTCUSDT\", frame: Some(TimeFrame { unit: Hour, interval: 4 }), tags: "
       "[\"A\", \"B\"], counts: {\"x\": 1, \"y\": 2} }"},
      {debug_text(std::optional<int>()), "None"},
      {debug_text(std::vector<int>{}), "[]"},
      {debug_text(std::array<int, 2>{1, 2}), "[1, 2]"},
      {debug_text(std::map<int, int>{}), "{}"},
      {debug_text(std::make_tuple(1, "x")), "(1, \"x\")"},
      {debug_text(std::make_tuple(1)), "(1,)"},
      {debug_text(std::pair<int, bool>(3, true)), "(3, true)"},
      {debug_text(std::make_shared<int>(9)), "9"},
      {debug_text(std::expected<int, std::string>(5)), "Ok(5)"},
      {debug_text(std::expected<int, std::string>(std::unexpected("no"))), "Err(\"no\")"},
      {debug_text(std::expected<void, int>()), "Ok(())"},
      {debug_text(std::unique_ptr<int>()), "null"},
      {debug_text(sample::Renamed{1}), "Other { x: 1 }"},
      {debug_text(sample::Price{150, 2}), "1.50"},
      {debug_text(std::vector<sample::Price>{{15, 1}}), "[1.5]"},
      {debug_text(sample::Legacy{}), "Legacy!"},
  });
}

TEST(DebugText, VariantShowsItsAlternative) {
  expect_all({
      {debug_text(sample::Failure(sample::Request{"timed out"})), "Request(\"timed out\")"},
      {debug_text(sample::Failure(sample::HttpError{404, "{}"})),
       "HttpError { status: 404, body: \"{}\" }"},
      {debug_text(sample::Failure(sample::ConnectionClosed{})), "ConnectionClosed"},
  });
}

TEST(DebugText, Durations) {
  using namespace std::chrono_literals;
  expect_all({
      {debug_text(1500ms), "1.5s"},
      {debug_text(250ms), "250ms"},
      {debug_text(10us), "10µs"},
      {debug_text(1'000'001ns), "1.000001ms"},
      {debug_text(0ns), "0ns"},
      {debug_text(std::chrono::minutes(2)), "120s"},
      {debug_text(-3ms), "-3ms"},
  });
}

TEST(DebugText, PrettyForm) {
  sample::Chart chart{"ETH", sample::TimeFrame{sample::TimeUnit::Day, 1}, {"A"}, {}};
  EXPECT_EQ(debug_text_pretty(chart),
            "Chart {\n"
            "    symbol: \"ETH\",\n"
            "    frame: Some(\n"
            "        TimeFrame {\n"
            "            unit: Day,\n"
            "            interval: 1,\n"
            "        },\n"
            "    ),\n"
            "    tags: [\n"
            "        \"A\",\n"
            "    ],\n"
            "    counts: {},\n"
            "}");
  EXPECT_EQ(debug_text_pretty(std::map<std::string, std::tuple<int>>{{"k", {1}}}),
            "{\n    \"k\": (\n        1,\n    ),\n}");
  EXPECT_EQ(debug_text_pretty(sample::ConnectionClosed{}), "ConnectionClosed");
}

TEST(DebugText, FormatsThroughFmt) {
  sample::TimeFrame tf{sample::TimeUnit::Week, 2};
  EXPECT_EQ(fmt::format("{}", vantrell::debug_view(tf)), "TimeFrame { unit: Week, interval: 2 }");
  EXPECT_EQ(fmt::format("{:#}", vantrell::debug_view(std::vector<int>{1})), "[\n    1,\n]");
}

}  // namespace

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "base/serde/serde.h"
#include "exchanges/bybit/records/server_time.h"

namespace {

using namespace vantrell::exchanges::bybit::records;
using vantrell::JsonValue;

std::optional<std::int64_t> time_of(std::string_view result) {
  auto r = vantrell::from_json<ServerTimeReply>(
      fmt::format(R"({{"retCode":0,"retMsg":"OK","result":{}}})", result));
  EXPECT_TRUE(r) << result << ": " << r.error().to_string();
  if (!r) return std::nullopt;
  if (auto* t = std::get_if<ServerTime>(&r->result)) return t->time_nano;
  return std::nullopt;
}

TEST(BybitServerTime, ServerTimeOrAnyValue) {
  EXPECT_EQ(time_of(R"({"timeSecond":"1","timeNano":"1700000000123456789"})"), 1700000000123456789);
  EXPECT_EQ(time_of(R"({"timeNano":"+42"})"), 42);
  EXPECT_EQ(time_of(R"({"timeNano":"-42"})"), -42);
  EXPECT_EQ(time_of(R"(["42"])"), 42);
  for (std::string_view generic :
       {R"({"timeNano":1700000000123456789})", "{}", "null", R"("")", R"({"timeNano":" 42"})",
        R"({"timeNano":"42.0"})", R"({"timeNano":"4e2"})", R"({"timeNano":""})",
        R"({"timeNano":"99999999999999999999"})", R"({"timeNano":"1","timeNano":"2"})", "[]",
        R"(["1","2"])"}) {
    EXPECT_EQ(time_of(generic), std::nullopt) << generic;
  }
  auto twice = vantrell::from_json<ServerTimeReply>(
      R"({"retCode":0,"retMsg":"","result":{"timeNano":"1","timeNano":"2"}})");
  ASSERT_TRUE(twice);
  const auto& v = std::get<JsonValue>(twice->result);
  EXPECT_EQ(v.find("timeNano")->as_string(), "2") << "the generic value keeps the later key";
}

}  // namespace

#include "exchanges/exchange-core/rest/log_text.h"

#include <gtest/gtest.h>

#include <string>

#include "base/serde/json_value.h"

namespace vantrell::exchange_core {
namespace {

TEST(TruncateForLog, JsonIsPrettyWithArraysShortened) {
  EXPECT_EQ(truncate_for_log(R"({"data":[1,2,3],"code":-1})"),
            "{\n"
            "  \"code\": -1,\n"
            "  \"data\": [\n"
            "    1,\n"
            "    {\n"
            "      \"...\": \"2 more\"\n"
            "    }\n"
            "  ]\n"
            "}");
  // Nested arrays are walked inside the kept element; a one-element array is kept whole.
  EXPECT_EQ(truncate_for_log(R"([[1,2],[3]] )"),
            "[\n  [\n    1,\n    {\n      \"...\": \"1 more\"\n    }\n  ],\n  {\n    \"...\": "
            "\"1 more\"\n  }\n]");
  EXPECT_EQ(truncate_for_log(R"({"a":[{"b":[true]}]})"),
            "{\n  \"a\": [\n    {\n      \"b\": [\n        true\n      ]\n    }\n  ]\n}");
  EXPECT_EQ(truncate_for_log(R"({"e":[],"o":{},"s":"q\"\n\u0001й","f":0.1,"n":null})"),
            "{\n  \"e\": [],\n  \"f\": 0.1,\n  \"n\": null,\n  \"o\": {},\n  \"s\": "
            "\"q\\\"\\n\\u0001й\"\n}");
  EXPECT_EQ(truncate_for_log("18446744073709551615"), "18446744073709551615");
  EXPECT_EQ(truncate_for_log("\"x\"\r\n\t "), "\"x\"");
}

TEST(TruncateForLog, NonJsonTextAndSizes) {
  struct Case {
    std::string input;
    std::string expected;
  };
  const std::string a1000(1000, 'a');
  const std::string a5000(5000, 'a');
  // "й" is two bytes: 999 ASCII bytes then "й" puts byte 1000 inside the character.
  const std::string split2 = std::string(999, 'a') + "йzz";
  // "€" is three bytes starting at byte 998: bytes 998-1000.
  const std::string split3 = std::string(998, 'a') + "€zz";
  // A four-byte character ending exactly at byte 1000 is kept whole.
  const std::string whole4 = std::string(996, 'a') + "😀z";
  const Case cases[] = {
      {"", ""},
      {"<html>bad gateway</html>", "<html>bad gateway</html>"},
      {"{\"a\":1} x", "{\"a\":1} x"},  // trailing characters: not JSON
      {a1000, a1000},
      {a1000 + "b", a1000 + "... (1001 bytes total)"},
      {a5000, a1000 + "... (5000 bytes total)"},
      {split2, std::string(999, 'a') + "... (1003 bytes total)"},
      {split3, std::string(998, 'a') + "... (1003 bytes total)"},
      {whole4, std::string(996, 'a') + "😀... (1001 bytes total)"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(truncate_for_log(c.input), c.expected) << c.input.substr(0, 40);
  }
}

TEST(TruncateForLog, NestingPastTheLimitIsText) {
  const std::string deep = std::string(129, '[') + std::string(129, ']');
  EXPECT_EQ(truncate_for_log(deep), deep);
  const std::string ok = std::string(128, '[') + std::string(128, ']');
  EXPECT_NE(truncate_for_log(ok), ok);  // read and re-written as pretty JSON
}

TEST(TruncateForLog, LongJsonIsCappedToo) {
  std::string big = "{\"msg\":\"" + std::string(3000, 'x') + "\"}";
  std::string out = truncate_for_log(big);
  EXPECT_TRUE(out.starts_with("{\n  \"msg\": \"xxx"));
  EXPECT_TRUE(out.ends_with("... (3015 bytes total)")) << out.substr(990);
  EXPECT_LE(out.size(), 1000 + std::string("... (3015 bytes total)").size());
}

TEST(TruncateForLog, SecretsAreRedacted) {
  EXPECT_EQ(truncate_for_log(R"({"listenKey":"pqia91ma19a5s61cv6a81va65sdf19v8a65a1","code":0})"),
            "{\n  \"code\": 0,\n  \"listenKey\": \"<redacted>\"\n}");
  std::string nested = truncate_for_log(
      R"({"data":{"apiKey":"AK1","api_secret":"S","passphrase":"p","accessToken":"t","x":[{"signature":"ab"}]}})");
  for (const char* secret : {"AK1", "\"S\"", "\"p\"", "\"t\"", "\"ab\""}) {
    EXPECT_EQ(nested.find(secret), std::string::npos) << secret << "\n" << nested;
  }
  EXPECT_NE(nested.find("\"apiKey\": \"<redacted>\""), std::string::npos);
  // Null secrets stay null; other members stay.
  EXPECT_EQ(truncate_for_log(R"({"token":null,"msg":"ok"})"),
            "{\n  \"msg\": \"ok\",\n  \"token\": null\n}");

  // Text that is not JSON: query strings, form bodies, broken JSON.
  EXPECT_EQ(truncate_for_log("symbol=BTCUSDT&timestamp=1&signature=deadbeef&x=1"),
            "symbol=BTCUSDT&timestamp=1&signature=<redacted>&x=1");
  EXPECT_EQ(truncate_for_log(R"({"listenKey": "abc123", "truncat)"),
            R"({"listenKey": "<redacted>", "truncat)");
  EXPECT_EQ(truncate_for_log("error: apiKey = AKIA123 rejected"),
            "error: apiKey = <redacted> rejected");
  EXPECT_EQ(truncate_for_log("mytokens are fine, keyboard=1"), "mytokens are fine, keyboard=1");
}

TEST(LogText, SecretNamesAndKeyPrefix) {
  for (const char* name :
       {"listenKey", "LISTEN_KEY", "token", "refresh_token", "signature", "apiKey", "X-MBX-APIKEY",
        "secret", "secretKey", "passphrase", "password", "sign"}) {
    EXPECT_TRUE(is_secret_name(name)) << name;
  }
  for (const char* name : {"symbol", "msg", "code", "orderId", "tokenId", "keyboard"}) {
    EXPECT_FALSE(is_secret_name(name)) << name;
  }
  EXPECT_EQ(key_prefix("vmPUZE6mv9SD5VNHk4HlWFsOr6aKE2zvsw0MuIgwCIPy6utIco14y7Ju91duEh8A"),
            "vmPU…");
  EXPECT_EQ(key_prefix(""), "<empty>");
}

TEST(LogText, CompactJsonValue) {
  auto v = JsonValue::parse(R"({"b":[1,2.5,"x"],"a":{}})");
  ASSERT_TRUE(v.has_value());
  EXPECT_EQ(write_json_value(*v, false), R"({"a":{},"b":[1,2.5,"x"]})");
}

}  // namespace
}  // namespace vantrell::exchange_core

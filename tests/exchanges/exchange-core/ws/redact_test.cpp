#include "exchanges/exchange-core/ws/redact.h"

#include <gtest/gtest.h>

#include "exchanges/exchange-core/ws/inflate.h"
#include "exchanges/exchange-core/ws/ws_error.h"
#include "tests/support/ws_server.h"

namespace vantrell::exchange_core {
namespace {

TEST(WsLogRedaction, LoginFramesAndSecretKeys) {
  const std::string login =
      R"({"op":"login","args":[{"apiKey":"ABCDEFGH1234","passphrase":"hunter22",)"
      R"("timestamp":"1700000000","sign":"c2lnbmF0dXJlLXZhbHVl"}]})";
  const std::string shown = redact_frame_for_log(login);
  EXPECT_EQ(shown.find("ABCDEFGH1234"), std::string::npos) << shown;
  EXPECT_EQ(shown.find("hunter22"), std::string::npos) << shown;
  EXPECT_EQ(shown.find("c2lnbmF0dXJlLXZhbHVl"), std::string::npos) << shown;
  EXPECT_NE(shown.find(R"("apiKey":"ABCD...")"), std::string::npos) << shown;
  // Positional login arguments are cut too.
  const std::string bybit =
      R"({"op":"auth","args":["KEYKEYKEYKEY",1700000000000,"deadbeefdeadbeef"]})";
  const std::string bybit_shown = redact_frame_for_log(bybit);
  EXPECT_EQ(bybit_shown.find("KEYKEYKEYKEY"), std::string::npos) << bybit_shown;
  EXPECT_EQ(bybit_shown.find("deadbeefdeadbeef"), std::string::npos) << bybit_shown;
  // Market data passes unchanged.
  const std::string depth = R"({"stream":"btcusdt@depth","data":{"b":[["1.0","2"]]}})";
  EXPECT_EQ(redact_frame_for_log(depth), depth);
}

TEST(WsLogRedaction, UrlsLoseKeysAndTokens) {
  const std::string key(60, 'k');
  EXPECT_EQ(redact_url_for_log("wss://fstream.example.com/private/ws/" + key),
            "wss://fstream.example.com/private/ws/kkkk...");
  EXPECT_EQ(redact_url_for_log("wss://h/ws?token=abcdefghijkl&connectId=7"),
            "wss://h/ws?token=abcd...&connectId=7");
  EXPECT_EQ(redact_url_for_log("wss://user:pw@h:443/stream"), "wss://h:443/stream");
}

TEST(WsLogRedaction, AppendTruncatedCountsCharacters) {
  EXPECT_EQ(append_truncated("0123456789"), "0123456789");
  EXPECT_EQ(append_truncated("0123456789A"), "0123...789A");
  const std::string ten_cyrillic =
      "ааааааааа"
      "б";  // 10 two-byte characters
  EXPECT_EQ(append_truncated(ten_cyrillic), ten_cyrillic);
  EXPECT_EQ(append_truncated("абвгдеёжзий"), "абвг...жзий");
  EXPECT_EQ(secret_prefix("abc"), "...");
}

TEST(FrameInflate, FormatsAndCap) {
  const std::string text = R"({"a":1})";
  EXPECT_EQ(*inflate_frame(test::gzip_compress(text), 1024), text);
  EXPECT_EQ(*inflate_frame(test::deflate_raw_compress(text), 1024), text);
  EXPECT_EQ(inflate_frame(test::gzip_compress(std::string(5000, 'a')), 4096).error(),
            InflateError::TooLarge);
  EXPECT_EQ(inflate_frame("\x1f\x8bgarbage", 1024).error(), InflateError::Corrupt);
  auto full = test::gzip_compress(text);
  EXPECT_EQ(inflate_frame(full.substr(0, full.size() / 2), 1024).error(), InflateError::Corrupt);
}

}  // namespace
}  // namespace vantrell::exchange_core

namespace vantrell::exchange_core {
namespace {

TEST(WsErrorText, DisplayAndDebugForms) {
  const WsError closed = ws_error::ConnectionClosed{};
  EXPECT_EQ(closed.to_string(), "WebSocket connection was closed");
  EXPECT_EQ(ErrorBox(closed).debug(), "ConnectionClosed");
  const WsError transport = WsError::transport("Connection reset by peer");
  EXPECT_EQ(transport.to_string(), "WebSocket transport error: Connection reset by peer");
  EXPECT_EQ(transport.debug(), R"(Transport("Connection reset by peer"))");
  const WsError proxy = ws_error::ProxyError(ProxyConnectError(proxy_error::AuthRequired{407}));
  EXPECT_EQ(proxy.to_string(), "Proxy auth required (HTTP 407)");
  EXPECT_EQ(proxy.debug(), "ProxyError(AuthRequired(407))");
  const WsError socks = ws_error::ProxyError(
      ProxyConnectError(proxy_error::Socks5(Socks5Error{Socks5Error::Kind::Reply, {}, 5})));
  EXPECT_EQ(socks.to_string(), "Connection refused");
  const WsError bad =
      ws_error::Deserialization{ErrorBox(TextError{"expected value at line 1 column 1"}),
                                R"({"op":"login","args":[{"sign":"abcdefghijk"}]})"};
  EXPECT_EQ(bad.to_string(),
            "JSON deserialization error: expected value at line 1 column 1. Raw text: "
            R"({"op":"login","args":[{"sign":"abcd..."}]})");
  EXPECT_TRUE(bad.debug().starts_with("Deserialization { error: ")) << bad.debug();
  EXPECT_TRUE(transport.ends_connection());
  EXPECT_FALSE(bad.ends_connection());
  EXPECT_FALSE(proxy.ends_connection());
}

}  // namespace
}  // namespace vantrell::exchange_core

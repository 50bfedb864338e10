#include "exchanges/exchange-core/rest/json_request.h"

#include <gtest/gtest.h>

#include <boost/describe/class.hpp>

#include "base/serde/record.h"
#include "tests/exchanges/exchange-core/rest/rest_fixture.h"
#include "tests/support/http_server.h"

namespace vantrell::exchange_core {
namespace {

using test::CannedResponse;
using test::ScriptedHttpServer;
using test_rest::RestFixture;

struct ServerTime {
  std::int64_t serverTime = 0;
};
BOOST_DESCRIBE_STRUCT(ServerTime, (), (serverTime))
void serde_record(serde::RecordBuilder<ServerTime>& r) {
  r.name("ServerTime");
}

struct Envelope {
  std::int32_t retCode = 0;
  std::string retMsg;
};
BOOST_DESCRIBE_STRUCT(Envelope, (), (retCode, retMsg))
void serde_record(serde::RecordBuilder<Envelope>& r) {
  r.name("Envelope");
}

struct OrderBody {
  std::string symbol;
  std::string side;
};
BOOST_DESCRIBE_STRUCT(OrderBody, (), (symbol, side))
void serde_record(serde::RecordBuilder<OrderBody>& r) {
  r.name("OrderBody");
}

class JsonRequest : public ::testing::Test, public RestFixture {
 protected:
  template <class Reply>
  std::expected<Reply, HttpClientError> get(const std::string& path, HttpHeaders headers = {}) {
    Url url = *Url::parse(server.url(path));
    return run(
        send_json_request<Reply>(cache, HttpMethod::Get, std::move(url), std::move(headers)));
  }
  void route(std::string path, CannedResponse response) {
    server.add_route("GET", std::move(path), std::move(response));
  }

  ScriptedHttpServer server{{.tls = true}};
};

TEST_F(JsonRequest, ReadsTheRecordWhateverTheStatus) {
  route("/api/v1/time", {.status = 200, .body = R"({"serverTime":1700000000123})"});
  auto ok = get<ServerTime>("/api/v1/time");
  ASSERT_TRUE(ok.has_value()) << ok.error().to_string();
  EXPECT_EQ(ok->serverTime, 1700000000123);

  // An error status with a body of the expected shape is the connector's to judge.
  route("/v5/market/time",
        {.status = 400, .body = R"({"retCode":10001,"retMsg":"params error","result":{}})"});
  auto env = get<Envelope>("/v5/market/time");
  ASSERT_TRUE(env.has_value());
  EXPECT_EQ(env->retCode, 10001);
  EXPECT_EQ(env->retMsg, "params error");

  // With the reply type "any JSON value", every well-formed reply is a success.
  route("/any", {.status = 404, .body = R"([1,{"a":null}])"});
  auto any = get<JsonValue>("/any");
  ASSERT_TRUE(any.has_value());
  EXPECT_EQ(any->size(), 2u);
}

TEST_F(JsonRequest, FailuresBecomeHttpOrParseErrors) {
  struct Case {
    unsigned status;
    std::string body;
    std::string text;
    std::string parse_error;  // for ParseError
  };
  const std::string html(5000, 'h');
  const Case cases[] = {
      {502, html,
       "HTTP 502 Bad Gateway error. Response: " + std::string(1000, 'h') + "... (5000 bytes total)",
       ""},
      {200, "{}", "Failed to parse JSON response. Response: {}",
       "missing field `serverTime` at line 1 column 2"},
      {200, "",
       "Failed to parse JSON response. Response: ", "EOF while parsing a value at line 1 column 0"},
      {200, R"({"serverTime":1}x)", "Failed to parse JSON response. Response: {\"serverTime\":1}x",
       "trailing characters at line 1 column 17"},
      {299, "oops", "Failed to parse JSON response. Response: oops", ""},
      {300, "oops", "HTTP 300 Multiple Choices error. Response: oops", ""},
      {599, "oops", "HTTP 599 <unknown status code> error. Response: oops", ""},
      {418, R"({"code":-1,"data":[1,2,3]})",
       "HTTP 418 I'm a teapot error. Response: {\n  \"code\": -1,\n  \"data\": [\n    1,\n    {\n"
       "      \"...\": \"2 more\"\n    }\n  ]\n}",
       ""},
      {401, R"({"code":-2015,"msg":"Invalid API-key","listenKey":"L1st3nK3y"})",
       "HTTP 401 Unauthorized error. Response: {\n  \"code\": -2015,\n  \"listenKey\": "
       "\"<redacted>\",\n  \"msg\": \"Invalid API-key\"\n}",
       ""},
  };
  int n = 0;
  for (const auto& c : cases) {
    const std::string path = "/case/" + std::to_string(n++);
    route(path, {.status = c.status, .body = c.body});
    auto r = get<ServerTime>(path);
    ASSERT_FALSE(r.has_value()) << path;
    EXPECT_EQ(r.error().to_string(), c.text) << path;
    if (c.status >= 200 && c.status <= 299) {
      ASSERT_TRUE(r.error().is<HttpClientError::ParseError>());
      if (!c.parse_error.empty()) {
        EXPECT_EQ(r.error().get_if<HttpClientError::ParseError>()->error, c.parse_error) << path;
      }
    } else {
      ASSERT_TRUE(r.error().is<HttpClientError::HttpError>());
      EXPECT_EQ(r.error().get_if<HttpClientError::HttpError>()->status, c.status);
    }
  }
  EXPECT_EQ(provider->failures(), 0);
}

TEST_F(JsonRequest, ReaderMessageNeverQuotesASecret) {
  // A listen key where a number was expected: the reader quotes the value it met.
  route("/listen",
        {.status = 200, .body = R"({"serverTime":"pqia91ma19a5s6","listenKey":"pqia91ma19a5s6"})"});
  auto r = get<ServerTime>("/listen");
  ASSERT_FALSE(r.has_value());
  const auto* parse = r.error().get_if<HttpClientError::ParseError>();
  ASSERT_NE(parse, nullptr);
  EXPECT_EQ(parse->error.find("pqia91"), std::string::npos) << parse->error;
  EXPECT_NE(parse->error.find("<redacted>"), std::string::npos) << parse->error;
  // The response shows the listen key redacted (the same text under serverTime is no secret).
  EXPECT_NE(parse->response.find("\"listenKey\": \"<redacted>\""), std::string::npos);
}

TEST_F(JsonRequest, CharsetOfTheReplyDecidesTheDecoding) {
  // "é" in ISO-8859-1 is one byte 0xE9; an unknown charset falls back to UTF-8.
  route("/latin1", {.status = 500,
                    .headers = {{"Content-Type", "text/plain; charset=ISO-8859-1"}},
                    .body = "caf\xE9"});
  auto latin = get<ServerTime>("/latin1");
  ASSERT_FALSE(latin.has_value());
  EXPECT_EQ(latin.error().to_string(), "HTTP 500 Internal Server Error error. Response: café");

  route("/unknown", {.status = 500,
                     .headers = {{"Content-Type", "text/plain; charset=klingon"}},
                     .body = "caf\xC3\xA9 \xFF"});
  auto unknown = get<ServerTime>("/unknown");
  EXPECT_EQ(unknown.error().to_string(),
            "HTTP 500 Internal Server Error error. Response: café \xEF\xBF\xBD");

  route("/json-latin1", {.status = 200,
                         .headers = {{"Content-Type", "application/json;charset=\"latin1\""}},
                         .body = "{\"retCode\":0,\"retMsg\":\"\xE9t\xE9\"}"});
  auto env = get<Envelope>("/json-latin1");
  ASSERT_TRUE(env.has_value());
  EXPECT_EQ(env->retMsg, "été");
}

TEST(BodyDecoding, CharsetsBomsAndInvalidBytes) {
  struct Case {
    std::string body;
    std::optional<std::string> content_type;
    std::string text;
  };
  const Case cases[] = {
      {"plain", std::nullopt, "plain"},
      {"\xE9", "text/html; charset=iso-8859-1", "é"},
      {"\x80", "text/html; charset=windows-1252", "€"},
      {"\x80", "text/html; charset=US-ASCII", "€"},  // US-ASCII reads as windows-1252
      {"\xE9", "text/html", "\xEF\xBF\xBD"},
      {"\xE9", "not a media type; charset=latin1", "\xEF\xBF\xBD"},
      {"\xE9", "text/html; charset=latin1\x01", "\xEF\xBF\xBD"},  // not visible ASCII
      {"\xEF\xBB\xBF{}", "text/html; charset=latin1", "{}"},      // a BOM wins
      {std::string("\xFF\xFE{\0}\0", 6), std::nullopt, "{}"},
      {std::string("\xFE\xFF\0{\0}", 6), std::nullopt, "{}"},
      {std::string("{\0\x3D\xD8\x00\xDE", 6), "application/json; charset=utf-16le", "{😀"},
      {"a\xF0\x9F\x98", std::nullopt, "a\xEF\xBF\xBD"},        // cut four-byte character
      {"\xC0\xAF", std::nullopt, "\xEF\xBF\xBD\xEF\xBF\xBD"},  // overlong
      {"\xED\xA0\x80", std::nullopt, "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // surrogate
  };
  for (const auto& c : cases) {
    std::optional<std::string_view> ct;
    if (c.content_type) ct = *c.content_type;
    EXPECT_EQ(decode_body_text(c.body, ct), c.text) << c.body;
  }
}

TEST_F(JsonRequest, BodyHeadersAndQueryGoOutAsGiven) {
  server.add_route("POST", "/api/v1/order",
                   CannedResponse{.status = 200, .body = R"({"retCode":0,"retMsg":"OK"})"});
  Url url = *Url::parse(server.url("/api/v1/order?symbol=" + percent_encode("BTC/USDT")));
  HttpHeaders headers{{"X-API-KEY", "k1"}, {"X-Multi", "a"}, {"X-Multi", "b"}};
  OrderBody body{"BTCUSDT", "Buy"};
  auto r = run(send_json_request<Envelope>(cache, HttpMethod::Post, std::move(url),
                                           std::move(headers), std::move(body)));
  ASSERT_TRUE(r.has_value()) << r.error().to_string();

  // A caller's Content-Type stays.
  Url url2 = *Url::parse(server.url("/api/v1/order"));
  HttpHeaders headers2{{"content-type", "text/plain"}};
  auto v = JsonValue::parse(R"({"b":1,"a":[true]})");
  auto r2 = run(send_json_request<Envelope>(cache, HttpMethod::Post, std::move(url2),
                                            std::move(headers2), std::move(*v)));
  ASSERT_TRUE(r2.has_value());

  auto requests = server.requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].query, "symbol=BTC%2FUSDT");
  EXPECT_EQ(requests[0].body, R"({"symbol":"BTCUSDT","side":"Buy"})");
  EXPECT_EQ(requests[0].header("Content-Type"), "application/json");
  EXPECT_EQ(requests[0].header("X-API-KEY"), "k1");
  int multi = 0;
  for (const auto& [k, v2] : requests[0].headers) multi += k == "X-Multi";
  EXPECT_EQ(multi, 2);
  EXPECT_EQ(requests[1].body, R"({"a":[true],"b":1})");
  EXPECT_EQ(requests[1].header("Content-Type"), "text/plain");
}

TEST_F(JsonRequest, HeaderWithLineBreakIsRefusedBeforeSending) {
  route("/x", {.status = 200, .body = "{}"});
  auto r = get<JsonValue>("/x", {{"X-Sign", "abc\r\nX-Evil: 1"}});
  ASSERT_FALSE(r.has_value());
  ASSERT_NE(r.error().transport(), nullptr);
  EXPECT_EQ(r.error().transport()->kind(), HttpTransportError::Kind::Builder);
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(JsonRequest, ConnectFailureTellsTheProviderOnce) {
  // A port nothing listens on.
  std::string dead_url;
  {
    ScriptedHttpServer gone({.tls = true});
    dead_url = gone.url("/api/v1/time");
  }
  Url url = *Url::parse(dead_url);
  auto r = run(send_json_request<ServerTime>(cache, HttpMethod::Get, std::move(url), {}));
  ASSERT_FALSE(r.has_value());
  ASSERT_TRUE(r.error().is<HttpClientError::Request>());
  EXPECT_TRUE(r.error().to_string().starts_with(
      "HTTP request failed: error sending request for url (https://"))
      << r.error().to_string();
  EXPECT_EQ(provider->failures(), 1);
}

TEST_F(JsonRequest, TimeoutBeforeTheHeadTellsTheProviderBodyBreakDoesNot) {
  HttpClientSettings quick = test_rest::direct_test_settings();
  quick.request_timeout = std::chrono::milliseconds(300);
  auto short_client = *HttpClient::create(executor(), quick);
  auto short_cache = *ProxyClientCache::create(executor(), short_client, provider);

  route("/slow", {.status = 200, .body = "{}", .never_answer = true});
  Url slow = *Url::parse(server.url("/slow"));
  auto r = run(send_json_request<JsonValue>(short_cache, HttpMethod::Get, std::move(slow), {}));
  ASSERT_FALSE(r.has_value());
  EXPECT_TRUE(r.error().transport()->is_timeout());
  EXPECT_EQ(provider->failures(), 1);

  route("/broken", {.status = 200, .body = std::string(4000, ' '), .close_mid_body = true});
  Url broken = *Url::parse(server.url("/broken"));
  auto b = run(send_json_request<JsonValue>(cache, HttpMethod::Get, std::move(broken), {}));
  ASSERT_FALSE(b.has_value());
  ASSERT_TRUE(b.error().is<HttpClientError::Request>());
  EXPECT_EQ(provider->failures(), 1);
}

TEST_F(JsonRequest, BadProxyFailsWithoutSending) {
  route("/x", {.status = 200, .body = "{}"});
  provider->set(ProxyConfig{.address = "ftp://127.0.0.1:21", .kind = ProxyKind::Http});
  auto r = get<JsonValue>("/x");
  ASSERT_FALSE(r.has_value());
  ASSERT_NE(r.error().transport(), nullptr);
  EXPECT_EQ(r.error().transport()->kind(), HttpTransportError::Kind::Builder);
  EXPECT_TRUE(server.requests().empty());
  EXPECT_EQ(provider->failures(), 0);
}

}  // namespace
}  // namespace vantrell::exchange_core

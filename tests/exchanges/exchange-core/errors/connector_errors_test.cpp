#include "exchanges/exchange-core/errors/connector_cases.h"

#include <gtest/gtest.h>

#include <string>

#include "base/serde/serde.h"

namespace vantrell::exchange_core {
namespace {

// A connector's error as every connector builds one: the shared cases, then its own.
namespace sample_error {
VANTRELL_ERROR_CODE_CASE(Sample, std::string, code, message, "Sample error {}: {}")
}
struct SampleError : ErrorEnum<cases::HttpClient, cases::InvalidHeader, cases::Json, cases::Url,
                               cases::WsConnection, cases::TimeSync, sample_error::Sample> {
  using ErrorEnum::ErrorEnum;
};

using http_client_error::HttpError;
using http_client_error::ParseError;
using http_client_error::Request;

HttpTransportError refused() {
  return HttpTransportError(HttpTransportError::Kind::Request, "https://127.0.0.1:9/api",
                            "Couldn't connect to server", true, false);
}

TEST(HttpClientErrorText, StatusReasonAndBody) {
  struct Case {
    std::uint16_t status;
    std::string body;
    std::string text;
  };
  const Case cases[] = {
      {404, "nope", "HTTP 404 Not Found error. Response: nope"},
      {429, "{\n  \"code\": -1\n}",
       "HTTP 429 Too Many Requests error. Response: {\n  \"code\": -1\n}"},
      {503, "", "HTTP 503 Service Unavailable error. Response: "},
      {599, "x", "HTTP 599 <unknown status code> error. Response: x"},
      {0, "x", "HTTP 0 <unknown status code> error. Response: x"},
  };
  for (const auto& c : cases) {
    HttpClientError e = HttpError{c.status, c.body};
    EXPECT_EQ(e.to_string(), c.text);
    EXPECT_FALSE(e.source());
  }
}

TEST(HttpClientErrorText, ShapesTextDebugAndCause) {
  struct Case {
    HttpClientError error;
    std::string text;
    std::string debug;
    std::string chain;
  };
  const Case cases[] = {
      {Request{refused()},
       "HTTP request failed: error sending request for url (https://127.0.0.1:9/api)",
       "Request(HttpTransportError { kind: Request, url: \"https://127.0.0.1:9/api\", detail: "
       "\"Couldn't connect to server\", connect: true, timeout: false })",
       "HTTP request failed: error sending request for url (https://127.0.0.1:9/api): error "
       "sending request for url (https://127.0.0.1:9/api): Couldn't connect to server"},
      {HttpError{404, "nope"}, "HTTP 404 Not Found error. Response: nope",
       "HttpError { status: 404, body: \"nope\" }", "HTTP 404 Not Found error. Response: nope"},
      {ParseError{"missing field `serverTime` at line 1 column 2", "{}"},
       "Failed to parse JSON response. Response: {}",
       "ParseError { error: \"missing field `serverTime` at line 1 column 2\", response: \"{}\" }",
       "Failed to parse JSON response. Response: {}"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.error.to_string(), c.text);
    EXPECT_EQ(debug_text(c.error), c.debug);
    EXPECT_EQ(error_chain_text(c.error), c.chain);
  }
}

TEST(TimeSyncErrorText, CasesAndChain) {
  EXPECT_EQ(error_chain_text(TimeSyncError(TimeSyncError::NoSuccessfulMeasurements{})),
            "No successful time measurements obtained");
  EXPECT_EQ(error_chain_text(TimeSyncError(TimeSyncError::TimeConversion{})),
            "Time conversion error");
  EXPECT_EQ(debug_text(TimeSyncError(TimeSyncError::NoSuccessfulMeasurements{})),
            "NoSuccessfulMeasurements");

  // A provider error holding a connector error with an HTTP error inside: the provider's
  // text twice and nothing after it.
  SampleError inner = HttpClientError(HttpError{500, "down"});
  TimeSyncError e = TimeSyncError::ProviderError{ErrorBox(inner)};
  const std::string http = "HTTP 500 Internal Server Error error. Response: down";
  EXPECT_EQ(e.to_string(), "Time provider error: " + http);
  EXPECT_EQ(time_sync_error_display(e), "Time provider error: " + http + ": " + http);
  EXPECT_EQ(debug_text(e), "ProviderError(HttpClient(HttpError { status: 500, body: \"down\" }))");

  // With a transport failure the chain goes on to the library's text.
  SampleError refused_inner = HttpClientError(Request{refused()});
  TimeSyncError e2 = TimeSyncError::ProviderError{ErrorBox(refused_inner)};
  EXPECT_EQ(time_sync_error_display(e2),
            "Time provider error: HTTP request failed: error sending request for url "
            "(https://127.0.0.1:9/api): HTTP request failed: error sending request for url "
            "(https://127.0.0.1:9/api): error sending request for url (https://127.0.0.1:9/api): "
            "Couldn't connect to server");
}

TEST(ConnectorErrorText, SharedCasesAreTransparent) {
  HttpClientError http = HttpError{404, "nope"};
  SampleError okx = http;
  EXPECT_EQ(okx.to_string(), http.to_string());
  EXPECT_EQ(debug_text(okx), "HttpClient(HttpError { status: 404, body: \"nope\" })");

  SampleError with_cause = HttpClientError(Request{refused()});
  // The cause is the HTTP client's error, whose own cause is the library's text.
  EXPECT_EQ(with_cause.source().to_string(),
            "error sending request for url (https://127.0.0.1:9/api)");
  EXPECT_EQ(with_cause.source().source().to_string(), "Couldn't connect to server");

  SampleError header = cases::InvalidHeader();
  EXPECT_EQ(header.to_string(), "failed to parse header value");
  EXPECT_EQ(debug_text(header), "InvalidHeader(InvalidHeaderValue)");

  auto bad = from_json<int>("{}x");
  ASSERT_FALSE(bad.has_value());
  SampleError json = bad.error();
  EXPECT_EQ(json.to_string(), bad.error().to_string());
  EXPECT_NE(json.to_string().find(" at line 1 column "), std::string::npos);
  EXPECT_FALSE(json.source());
  SampleError json_no_pos = SerdeError("stream did not contain valid UTF-8");
  EXPECT_EQ(json_no_pos.to_string(), "stream did not contain valid UTF-8");
  EXPECT_EQ(debug_text(json_no_pos),
            "Json(Error { message: \"stream did not contain valid UTF-8\" })");

  SampleError url = Url::parse("/api/v5/time").error();
  EXPECT_EQ(url.to_string(), "relative URL without a base");
  EXPECT_EQ(debug_text(url), "Url(RelativeUrlWithoutBase)");

  // The WebSocket layer's error passes through unchanged, for every connector.
  SampleError ws = WsError(ws_error::ConnectionClosed{});
  EXPECT_EQ(ws.to_string(), "WebSocket connection was closed");
  EXPECT_EQ(debug_text(ws), "WsConnection(ConnectionClosed)");
  SampleError ws_proxy =
      WsError(ws_error::ProxyError(ProxyConnectError(proxy_error::AuthRequired{407})));
  EXPECT_EQ(ws_proxy.to_string(), "Proxy auth required (HTTP 407)");
  EXPECT_EQ(error_chain_text(ws_proxy), "Proxy auth required (HTTP 407)");
  EXPECT_EQ(debug_text(ws_proxy), "WsConnection(ProxyError(AuthRequired(407)))");

  SampleError sync = TimeSyncError(TimeSyncError::NoSuccessfulMeasurements{});
  EXPECT_EQ(sync.to_string(), "No successful time measurements obtained");
  EXPECT_EQ(debug_text(sync), "TimeSync(NoSuccessfulMeasurements)");

  // Into the adapters' general error value, text kept, type recoverable.
  ErrorBox boxed(okx);
  EXPECT_EQ(boxed.to_string(), okx.to_string());
  ASSERT_TRUE(boxed.is<SampleError>());
  EXPECT_TRUE(boxed.get_if<SampleError>()->is<cases::HttpClient>());
}

TEST(UrlParse, AbsoluteUrlsAndErrors) {
  auto u = Url::parse("HTTPS://API.Example.com:443/api/v3/time?symbol=BTCUSDT#x");
  ASSERT_TRUE(u.has_value());
  EXPECT_EQ(u->scheme(), "https");
  EXPECT_EQ(u->host(), "api.example.com");
  EXPECT_EQ(u->port(), std::nullopt);
  EXPECT_EQ(u->port_or_default(), 443);
  EXPECT_EQ(u->path(), "/api/v3/time");
  EXPECT_EQ(u->query(), "symbol=BTCUSDT");
  EXPECT_EQ(u->to_string(), "https://api.example.com/api/v3/time?symbol=BTCUSDT#x");
  EXPECT_EQ(u->to_log_string(), "https://api.example.com/api/v3/time");
  EXPECT_EQ(Url::parse("https://127.0.0.1:8443")->to_string(), "https://127.0.0.1:8443/");

  struct Bad {
    const char* text;
    const char* message;
  };
  const Bad bad[] = {
      {"", "relative URL without a base"},
      {"/api/v3/time", "relative URL without a base"},
      {"https://", "empty host"},
      {"https://:80/x", "empty host"},
      {"https://host:99999/", "invalid port number"},
      {"https://host:8x/", "invalid port number"},
      {"https://[::1/", "invalid IPv6 address"},
      {"https://ho st/", "invalid domain character"},
  };
  for (const auto& b : bad) {
    auto r = Url::parse(b.text);
    ASSERT_FALSE(r.has_value()) << b.text;
    EXPECT_EQ(r.error().to_string(), b.message) << b.text;
  }
}

TEST(UrlEncode, PercentEncodesOutsideText) {
  EXPECT_EQ(percent_encode("BTC-USDT_1.0~"), "BTC-USDT_1.0~");
  EXPECT_EQ(percent_encode("BTC/USDT"), "BTC%2FUSDT");
  EXPECT_EQ(percent_encode("a b&c=d?e#f%"), "a%20b%26c%3Dd%3Fe%23f%25");
  EXPECT_EQ(percent_encode("\xd1\x8f"), "%D1%8F");
  EXPECT_EQ(encode_query({{"symbol", "ETH/USDT"}, {"orderId", "1&x=2"}}),
            "symbol=ETH%2FUSDT&orderId=1%26x%3D2");
}

TEST(HeaderValue, RefusesLineBreaks) {
  EXPECT_TRUE(is_valid_header_value("abc\tdef \xd0\xb9"));
  EXPECT_FALSE(is_valid_header_value("abc\r\nX-Evil: 1"));
  EXPECT_FALSE(is_valid_header_value(std::string("a\0b", 3)));
}

}  // namespace
}  // namespace vantrell::exchange_core

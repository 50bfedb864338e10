#include "base/error/error.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <expected>
#include <string>

#include <fmt/format.h>

// A sample of the connector error shapes: transport errors with tuple, struct and unit cases,
// a connector error wrapping them transparently, and exchange cases with code and message.
namespace sample {

using vantrell::ErrorBox;
using vantrell::ErrorEnum;
using vantrell::ErrorRef;
using vantrell::Transparent;

std::string reason(std::uint16_t status) {
  switch (status) {
    case 404:
      return "Not Found";
    case 500:
      return "Internal Server Error";
    default:
      return "<unknown status code>";
  }
}

namespace http {
struct Request {
  ErrorBox error;
  static constexpr bool debug_as_tuple = true;
  std::string to_string() const { return "HTTP request failed: " + error.to_string(); }
  ErrorRef source() const { return error; }
};
BOOST_DESCRIBE_STRUCT(Request, (), (error))
struct HttpError {
  std::uint16_t status;
  std::string body;
  std::string to_string() const {
    return fmt::format("HTTP {} {} error. Response: {}", status, reason(status), body);
  }
};
BOOST_DESCRIBE_STRUCT(HttpError, (), (status, body))
struct ParseError {
  std::string error;
  std::string response;
  std::string to_string() const { return "Failed to parse JSON response. Response: " + response; }
};
BOOST_DESCRIBE_STRUCT(ParseError, (), (error, response))
}  // namespace http

struct HttpClientError : ErrorEnum<http::Request, http::HttpError, http::ParseError> {
  using ErrorEnum::ErrorEnum;
};

namespace proxy {
struct ConnectionFailed {
  std::string text;
  static constexpr bool debug_as_tuple = true;
  std::string to_string() const { return "Connection failed: " + text; }
};
BOOST_DESCRIBE_STRUCT(ConnectionFailed, (), (text))
struct AuthRequired {
  std::uint16_t status;
  static constexpr bool debug_as_tuple = true;
  std::string to_string() const { return fmt::format("Proxy auth required (HTTP {})", status); }
};
BOOST_DESCRIBE_STRUCT(AuthRequired, (), (status))
struct InvalidHost {
  std::string to_string() const { return "Invalid host"; }
};
}  // namespace proxy

struct ProxyConnectError
    : ErrorEnum<proxy::InvalidHost, proxy::ConnectionFailed, proxy::AuthRequired> {
  using ErrorEnum::ErrorEnum;
};

namespace ws {
struct Transport {
  vantrell::TextError error;
  static constexpr bool debug_as_tuple = true;
  std::string to_string() const { return "WebSocket transport error: " + error.to_string(); }
  ErrorRef source() const { return error; }
};
BOOST_DESCRIBE_STRUCT(Transport, (), (error))
struct ConnectionClosed {
  std::string to_string() const { return "WebSocket connection was closed"; }
};
struct ProxyError : Transparent<ProxyError, ProxyConnectError> {
  using Transparent::Transparent;
};
}  // namespace ws

struct WsError : ErrorEnum<ws::Transport, ws::ConnectionClosed, ws::ProxyError> {
  using ErrorEnum::ErrorEnum;
};

// An error enum without payloads: texts through a free to_string.
BOOST_DEFINE_ENUM_CLASS(TimeSyncError, NoSuccessfulMeasurements, TimeConversion)
std::string to_string(TimeSyncError e) {
  return e == TimeSyncError::NoSuccessfulMeasurements ? "No successful time measurements obtained"
                                                      : "Time conversion error";
}

namespace conn {
struct HttpClient : Transparent<HttpClient, HttpClientError> {
  using Transparent::Transparent;
};
struct WsConnection : Transparent<WsConnection, WsError> {
  using Transparent::Transparent;
};
struct TimeSync : Transparent<TimeSync, TimeSyncError> {
  using Transparent::Transparent;
};
struct Exchange {
  std::uint32_t code;
  std::string msg;
  std::string to_string() const { return fmt::format("Sample Error: {}. Msg: {}", code, msg); }
};
BOOST_DESCRIBE_STRUCT(Exchange, (), (code, msg))
struct Signed {
  std::int64_t code;
  std::string msg;
  std::string to_string() const { return fmt::format("Signed error {}: {}", code, msg); }
};
BOOST_DESCRIBE_STRUCT(Signed, (), (code, msg))
}  // namespace conn

struct SampleError : ErrorEnum<conn::HttpClient, conn::WsConnection, conn::TimeSync, conn::Exchange,
                               conn::Signed> {
  using ErrorEnum::ErrorEnum;
};

}  // namespace sample

namespace {

using namespace sample;
using vantrell::ErrorBox;
using vantrell::ErrorRef;

SampleError http(HttpClientError e) {
  return conn::HttpClient(std::move(e));
}
SampleError ws_err(WsError e) {
  return conn::WsConnection(std::move(e));
}

struct Case {
  SampleError error;
  std::string_view text;
  std::string_view debug;
};

TEST(ErrorEnum, TextAndDebugForms) {
  const Case cases[] = {
      {http(http::HttpError{404, "{\n  \"a\": 1\n}"}),
       "HTTP 404 Not Found error. Response: {\n  \"a\": 1\n}",
       "HttpClient(HttpError { status: 404, body: \"{\\n  \\\"a\\\": 1\\n}\" })"},
      {http(http::HttpError{599, "x"}), "HTTP 599 <unknown status code> error. Response: x",
       "HttpClient(HttpError { status: 599, body: \"x\" })"},
      {http(http::ParseError{"expected value at line 1 column 1", "oops"}),
       "Failed to parse JSON response. Response: oops",
       "HttpClient(ParseError { error: \"expected value at line 1 column 1\", response: "
       "\"oops\" })"},
      {http(http::Request{ErrorBox::from_text("timed out")}), "HTTP request failed: timed out",
       "HttpClient(Request(\"timed out\"))"},
      {ws_err(ws::ConnectionClosed{}), "WebSocket connection was closed",
       "WsConnection(ConnectionClosed)"},
      {ws_err(ws::ProxyError(proxy::AuthRequired{407})), "Proxy auth required (HTTP 407)",
       "WsConnection(ProxyError(AuthRequired(407)))"},
      {ws_err(ws::ProxyError(proxy::InvalidHost{})), "Invalid host",
       "WsConnection(ProxyError(InvalidHost))"},
      {conn::TimeSync(TimeSyncError::TimeConversion), "Time conversion error",
       "TimeSync(TimeConversion)"},
      {conn::Exchange{0, ""}, "Sample Error: 0. Msg: ", "Exchange { code: 0, msg: \"\" }"},
      {conn::Exchange{4294967295u, "a \"q\""}, "Sample Error: 4294967295. Msg: a \"q\"",
       "Exchange { code: 4294967295, msg: \"a \\\"q\\\"\" }"},
      {conn::Signed{-1, "neg"}, "Signed error -1: neg", "Signed { code: -1, msg: \"neg\" }"},
      {conn::Signed{10000000000LL, "big"}, "Signed error 10000000000: big",
       "Signed { code: 10000000000, msg: \"big\" }"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.error.to_string(), c.text);
    EXPECT_EQ(c.error.debug(), c.debug);
    // Boxing keeps both forms.
    ErrorBox box = c.error;
    EXPECT_EQ(box.to_string(), c.text);
    EXPECT_EQ(box.debug(), c.debug);
  }
}

TEST(ErrorEnum, SourcesFollowTheCases) {
  // Request reports the library error; a transparent case reports the wrapped error's cause.
  SampleError request = http(http::Request{ErrorBox::from_text("dns failure")});
  ASSERT_TRUE(request.source());
  EXPECT_EQ(request.source().to_string(), "dns failure");
  EXPECT_FALSE(request.source().source());
  EXPECT_EQ(vantrell::error_chain_text(request), "HTTP request failed: dns failure: dns failure");

  // Transport reports the wrapped error itself.
  SampleError transport = ws_err(ws::Transport{{"reset by peer"}});
  EXPECT_EQ(
      vantrell::error_chain(transport),
      (std::vector<std::string>{"WebSocket transport error: reset by peer", "reset by peer"}));

  // Cases with plain payloads report none.
  EXPECT_FALSE(SampleError(http(http::HttpError{500, ""})).source());
  EXPECT_FALSE(ws_err(ws::ProxyError(proxy::AuthRequired{407})).source());
  EXPECT_FALSE(SampleError(conn::Exchange{1, "x"}).source());
}

TEST(ErrorBox, InspectsTheConcreteType) {
  ErrorBox box = SampleError(conn::Exchange{7, "m"});
  ASSERT_TRUE(box.is<SampleError>());
  EXPECT_FALSE(box.is<WsError>());
  EXPECT_EQ(box.get_if<WsError>(), nullptr);
  const auto* e = box.get_if<SampleError>();
  ASSERT_NE(e, nullptr);
  ASSERT_NE(e->get_if<conn::Exchange>(), nullptr);
  EXPECT_EQ(e->get_if<conn::Exchange>()->code, 7u);

  // A moved-from box still holds its error; copies share it.
  ErrorBox moved = std::move(box);
  EXPECT_EQ(box.to_string(), moved.to_string());  // NOLINT(bugprone-use-after-move)

  // A box of a box chain: the box as a cause keeps the inner error's source.
  ErrorBox nested = http(http::Request{moved});
  EXPECT_EQ(vantrell::error_chain_text(nested),
            "HTTP request failed: Sample Error: 7. Msg: m: Sample Error: 7. Msg: m");
  EXPECT_TRUE(ErrorRef(moved).is<SampleError>());
}

TEST(ErrorBox, WorksWithExpectedAndFmt) {
  auto fails = []() -> std::expected<int, WsError> {
    return std::unexpected(ws::ConnectionClosed{});
  };
  std::expected<int, ErrorBox> boxed = vantrell::box_error(fails());
  ASSERT_FALSE(boxed);
  EXPECT_EQ(fmt::format("{}", boxed.error()), "WebSocket connection was closed");
  EXPECT_EQ(fmt::format("{:?}", boxed.error()), "ConnectionClosed");
  EXPECT_EQ(vantrell::box_error(std::expected<int, WsError>(5)).value(), 5);

  SampleError e = conn::Exchange{2, "m"};
  EXPECT_EQ(fmt::format("{} | {:?}", e, e),
            "Sample Error: 2. Msg: m | Exchange { code: 2, msg: \"m\" }");
  EXPECT_EQ(fmt::format("{:#?}", e), "Exchange {\n    code: 2,\n    msg: \"m\",\n}");
  EXPECT_EQ(fmt::format("{:?}", ErrorBox::from_text("a\nb")), "\"a\\nb\"");
}

TEST(ErrorEnum, WrappedErrorConvertsIntoItsTransparentCase) {
  auto connect = []() -> std::expected<void, WsError> {
    return std::unexpected(ws::ProxyError(proxy::ConnectionFailed{"refused"}));
  };
  auto call = [&]() -> std::expected<int, SampleError> {
    if (auto r = connect(); !r) return std::unexpected(r.error());
    return 1;
  };
  auto r = call();
  ASSERT_FALSE(r);
  ASSERT_TRUE(r.error().is<conn::WsConnection>());
  EXPECT_EQ(r.error().to_string(), "Connection failed: refused");
  EXPECT_EQ(vantrell::debug_text(r),
            "Err(WsConnection(ProxyError(ConnectionFailed(\"refused\"))))");
  SampleError from_enum = TimeSyncError::NoSuccessfulMeasurements;
  EXPECT_EQ(from_enum.debug(), "TimeSync(NoSuccessfulMeasurements)");
  static_assert(!std::is_constructible_v<SampleError, std::string>);
}

TEST(ErrorEnumWithoutPayload, UsesFreeToString) {
  EXPECT_EQ(vantrell::error_text(TimeSyncError::NoSuccessfulMeasurements),
            "No successful time measurements obtained");
  EXPECT_EQ(vantrell::error_debug(TimeSyncError::NoSuccessfulMeasurements),
            "NoSuccessfulMeasurements");
  ErrorBox box = TimeSyncError::TimeConversion;
  EXPECT_EQ(box.to_string(), "Time conversion error");
  EXPECT_EQ(box.debug(), "TimeConversion");
}

TEST(OsError, TextAndDebugForm) {
  vantrell::OsError e{ENOENT};
  EXPECT_EQ(e.to_string(), "No such file or directory (os error 2)");
  EXPECT_EQ(vantrell::debug_text(e),
            "Os { code: 2, kind: NotFound, message: \"No such file or directory\" }");
  EXPECT_EQ(vantrell::OsError{EPERM}.kind(), "PermissionDenied");
  EXPECT_EQ(vantrell::OsError{EPROTO}.kind(), "Uncategorized");
  errno = EACCES;
  EXPECT_EQ(vantrell::OsError::last().code, EACCES);
}

}  // namespace

// The stream driver against the loopback WebSocket server: a silent connection ends at its
// idle deadline and the runner reconnects (the stream shows Stale in between), items keep the
// deadline off, a refused subscription ends the connection with an error (decoded and raw
// readers alike), a frame that does not read is skipped and a compressed frame past the cap
// ends the connection.
#include "core/exchanges/common/stream_driver.h"

#include <gtest/gtest.h>

#include <mutex>

#include "base/async/runtime.h"
#include "base/log/capture.h"
#include "core/stream/start.h"
#include "exchanges/exchange-core/ws/ws_stream.h"
#include "tests/support/wait.h"
#include "tests/support/ws_server.h"

namespace vantrell::core::exchanges::common {
// Named (not anonymous): records held in coroutine frames must have external linkage.
namespace stream_driver_test {

using namespace std::chrono_literals;
using exchange_core::WsConnection;
using test::ScriptedWsServer;
using test::WsAction;
using test::WsScript;

constexpr std::string_view kTarget = "vantrell_core::exchanges::common::stream_driver_test";

namespace test_error {
VANTRELL_ERROR_TEXT_CASE(Refusal, "exchange: ")
}
struct TestError : ErrorEnum<exchange_core::cases::WsConnection, test_error::Refusal> {
  using ErrorEnum::ErrorEnum;
};

// JSON frames: {"v": text} is an item, {"error": text} the exchange's refusal.
struct TestWs {
  using Message = JsonValue;
  using Output = std::string;
  using Error = TestError;
  using Command = std::string;

  std::expected<JsonValue, SerdeError> read(std::string_view text) const {
    return JsonValue::parse(text);
  }
  std::expected<std::string, TextError> write(const std::string& command) const { return command; }
  exchange_core::WsHandled<std::string, TestError> handle(JsonValue&& message) const {
    if (const auto* e = message.find("error"))
      return TestError(test_error::Refusal{e->as_string()});
    if (const auto* v = message.find("v")) return v->as_string();
    return exchange_core::WsSkip{};
  }
  TestError wrap(exchange_core::WsError e) const {
    return TestError(exchange_core::cases::WsConnection(std::move(e)));
  }
};

using Spec = StreamSpec<exchange_core::WsStream<TestWs>, std::string>;

struct Seen {
  std::mutex mutex;
  std::vector<std::string> items;
  void add(std::string item) {
    std::lock_guard lock(mutex);
    items.push_back(std::move(item));
  }
  std::vector<std::string> all() {
    std::lock_guard lock(mutex);
    return items;
  }
};

exchange_core::WsConfig config_for(const ScriptedWsServer& server) {
  exchange_core::WsConfig config;
  config.url = server.url("/ws");
  config.binary_frames = exchange_core::WsBinaryFrames::Inflate;
  config.max_inflated_size = 64;
  return config;
}

Spec spec_for(const ScriptedWsServer& server, std::shared_ptr<Seen> seen,
              stream::Duration idle_limit) {
  Spec spec;
  spec.log_target = kTarget;
  spec.connect = [config = config_for(server)](Receiver<std::string> rx) {
    return box_connect(exchange_core::ws_connect_stream(TestWs{}, config, std::move(rx)));
  };
  spec.subscribe = {R"({"op":"subscribe","args":["trades"]})"};
  spec.idle_limit = idle_limit;
  spec.mark_live = true;
  spec.classify = [](const TestError& error) {
    if (error.is<test_error::Refusal>()) return ErrorStep::Refused;
    return default_error_step(error);
  };
  spec.read = [seen](std::string& item, Spec::Link&) {
    seen->add(item);
    return FrameStep::next();
  };
  return spec;
}

Awaitable<stream::ConnectionResult> one_connection(Spec spec) {
  auto control = stream::new_stream_control<std::monostate>();
  co_return co_await run_stream_connection(std::move(spec), control.cells(),
                                           stream::StreamEnv::system());
}

class StreamDriver : public ::testing::Test {
 protected:
  stream::ConnectionResult run_once(Spec spec) { return *block_on(rt, one_connection(spec)); }

  Runtime rt{RuntimeOptions{.worker_threads = 2}};
  std::shared_ptr<Seen> seen = std::make_shared<Seen>();
};

// Items 100 ms apart hold a 150 ms deadline off; then silence ends the connection with the
// idle timeout, the stream shows Stale, and the runner connects and subscribes again.
TEST_F(StreamDriver, SilenceEndsAtTheIdleDeadlineAndReconnects) {
  log::LogCapture logs("vantrell_core=info", log::LogCapture::Scope::Process);
  ScriptedWsServer server(WsScript{
      {WsAction::text(R"({"v":"1"})"), WsAction::wait(100ms), WsAction::text(R"({"v":"2"})"),
       WsAction::wait(100ms), WsAction::text(R"({"v":"3"})")},
      {}});
  auto control = stream::new_stream_control<std::monostate>();
  stream::StreamKindFns fns;
  fns.stream_type = "Trades";
  fns.run_connection = [spec = spec_for(server, seen, 150ms)](const stream::StreamCells& cells,
                                                              const stream::StreamEnv& env) {
    return run_stream_connection(spec, cells, env);
  };
  fns.describe = [] { return std::string("test trades"); };
  auto policy = stream::RetryPolicy::standard();
  policy.start_spread = 0ms;
  policy.initial_delay = 400ms;
  policy.jitter_enabled = false;
  auto handle = stream::start_stream(stream::make_stream_kind(std::move(fns)), control, policy,
                                     "Test", stream::StreamEnv::system(), &rt);

  ASSERT_TRUE(test::wait_until([&] { return seen->all().size() == 3; }, 5s));
  EXPECT_EQ(server.accepted_connections(), 1u);
  EXPECT_TRUE(
      test::wait_until([&] { return control.status() == stream::StreamStatus::Stale; }, 5s));
  ASSERT_TRUE(test::wait_until([&] { return server.accepted_connections() == 2; }, 5s));
  EXPECT_TRUE(test::wait_until([&] { return control.status() == stream::StreamStatus::Live; }, 5s));
  ASSERT_TRUE(server.wait_for_messages(2));
  for (const auto& received : server.received()) {
    if (received.kind != test::WsReceived::Kind::Text) continue;
    EXPECT_EQ(received.data, R"({"op":"subscribe","args":["trades"]})");
  }

  const auto warned = logs.find("WS idle — no frames, reconnecting");
  ASSERT_TRUE(warned.has_value());
  EXPECT_EQ(warned->target, kTarget);
  EXPECT_EQ(warned->field_text("idle_secs"), "0");
  const auto failed = logs.find("Connection failed");
  ASSERT_TRUE(failed.has_value());
  EXPECT_EQ(failed->field_text("error"), "WS idle timeout");
}

// An error answer to the subscription ends the connection as refused, whether the connector
// decodes it or a reader of raw frames recognises it.
TEST_F(StreamDriver, RefusedSubscriptionEndsTheConnection) {
  WsScript script;
  script.rules.push_back(test::reply_when_contains(
      "subscribe", {WsAction::text(R"({"error":"invalid stream"})"), WsAction::wait(2s)}));
  ScriptedWsServer server(script);
  auto decoded = run_once(spec_for(server, seen, 5s));
  ASSERT_FALSE(decoded.has_value());
  EXPECT_TRUE(decoded.error().is<stream::SubscriptionRefused>());
  EXPECT_EQ(decoded.error().to_string(), "Subscription refused: exchange: invalid stream");

  // The raw frames of the connection itself, read by the stream's own decoder.
  ScriptedWsServer raw_server(WsScript{{WsAction::text(R"({"error":"not allowed"})")}, {}});
  using RawSpec = StreamSpec<WsConnection, std::string>;
  RawSpec raw;
  raw.log_target = kTarget;
  raw.connect = [config = config_for(raw_server)](Receiver<std::string>) {
    return box_connect(WsConnection::connect(config));
  };
  raw.idle_limit = 5s;
  raw.read = [](exchange_core::WsFrame& frame, RawSpec::Link&) {
    if (frame.data.find("\"error\"") != std::string::npos) return FrameStep::refused(frame.data);
    return FrameStep::next();
  };
  auto control = stream::new_stream_control<std::monostate>();
  auto read_raw = [&]() -> Awaitable<stream::ConnectionResult> {
    co_return co_await run_stream_connection(raw, control.cells(), stream::StreamEnv::system());
  };
  auto refused = *block_on(rt, read_raw());
  ASSERT_FALSE(refused.has_value());
  EXPECT_EQ(refused.error().to_string(), R"(Subscription refused: {"error":"not allowed"})");
  EXPECT_EQ(control.status(), stream::StreamStatus::Empty);  // never shown as live
}

// A text that does not read is skipped with a warning; a compressed frame past the cap ends the
// connection (the stream then resyncs on the next one); the end of the stream is "Connection
// closed".
TEST_F(StreamDriver, MalformedFramesAreSkippedOversizedCompressedFramesEnd) {
  log::LogCapture logs("vantrell_core=warn", log::LogCapture::Scope::Process);
  const std::string big = R"({"v":")" + std::string(200, 'x') + R"("})";
  ScriptedWsServer server(WsScript{{WsAction::text("not json"), WsAction::text(R"({"v":"ok"})"),
                                    WsAction::binary(test::gzip_compress(big)), WsAction::wait(2s)},
                                   {}});
  auto oversized = run_once(spec_for(server, seen, 5s));
  ASSERT_FALSE(oversized.has_value());
  EXPECT_EQ(oversized.error().to_string(), "Decompressed frame exceeds 64 bytes");
  EXPECT_EQ(seen->all(), std::vector<std::string>{"ok"});
  const auto skipped = logs.find("Malformed frame skipped");
  ASSERT_TRUE(skipped.has_value());
  EXPECT_EQ(skipped->target, kTarget);
}

}  // namespace stream_driver_test
}  // namespace vantrell::core::exchanges::common

#include <gtest/gtest.h>

#include <thread>

#include "base/log/capture.h"
#include "base/log/log.h"

namespace vantrell::log {
namespace {

constexpr const char* kTarget = "vantrell_core::exchanges::okx_api::ws";

struct Costly {
  int* evaluations;
};

int count(int* n) {
  return ++*n;
}

}  // namespace
}  // namespace vantrell::log

template <>
struct fmt::formatter<vantrell::log::Costly> : fmt::formatter<int> {
  auto format(const vantrell::log::Costly& c, fmt::format_context& ctx) const {
    return fmt::formatter<int>::format(++*c.evaluations, ctx);
  }
};

namespace vantrell::log {
namespace {

TEST(LogEvents, FilteredOutEventsEvaluateAndFormatNothing) {
  LogCapture logs("vantrell_core=info");
  int evaluated = 0, formatted = 0;
  VLOG_DEBUG(kTarget, "depth {}", count(&evaluated), kv("n", count(&evaluated)));
  VLOG_TRACE(kTarget, "depth {}", Costly{&formatted});
  auto span = VSPAN_DEBUG(kTarget, "depth", kv("n", count(&evaluated)));
  EXPECT_TRUE(span.is_disabled());
  EXPECT_EQ(evaluated, 0);
  EXPECT_EQ(formatted, 0);
  EXPECT_TRUE(logs.events().empty());

  VLOG_INFO(kTarget, "depth {}", Costly{&formatted});
  EXPECT_EQ(formatted, 1);
  EXPECT_EQ(logs.messages(), std::vector<std::string>{"depth 1"});
}

TEST(LogEvents, MessageArgumentsAndTypedFields) {
  LogCapture logs;
  std::string name = "Vantrell";
  VLOG_INFO("vantrell", "Starting {} {} application.", name, "0.104.66");
  VLOG_WARN(kTarget, "Failed to save config", kv("error", "disk full"), kv("attempt", 3),
            kv("size", 7u), kv("ratio", 0.5), kv("retry", false), kv_debug("raw", "a\"b"));
  VLOG_ERROR(kTarget, "{} of {{}} {}", 1, kv("k", -1), 2);
  VLOG_EVENT_DYN(LogLevel::Info, std::string("hyper::client"), "library {}", "record");

  auto events = logs.events();
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[0].message, "Starting Vantrell 0.104.66 application.");
  EXPECT_EQ(events[0].target, "vantrell");
  EXPECT_EQ(events[0].level, LogLevel::Info);
  EXPECT_EQ(events[0].file, "tests/base/log/events_test.cpp");

  const auto& warn = events[1];
  EXPECT_EQ(warn.field_text("error"), "disk full");
  EXPECT_EQ(*warn.field("attempt"), FieldValue(std::int64_t{3}));
  EXPECT_EQ(*warn.field("size"), FieldValue(std::uint64_t{7}));
  EXPECT_EQ(*warn.field("ratio"), FieldValue(0.5));
  EXPECT_EQ(*warn.field("retry"), FieldValue(false));
  EXPECT_EQ(warn.text,
            "Failed to save config error=\"disk full\" attempt=3 size=7 ratio=0.5 retry=false "
            "raw=\"a\\\"b\"");

  EXPECT_EQ(events[2].message, "1 of {} 2");
  EXPECT_EQ(events[2].field_text("k"), "-1");
  EXPECT_EQ(events[3].target, "hyper::client");
  EXPECT_EQ(events[3].message, "library record");
}

struct Reason {
  std::string to_string() const { return "connection reset"; }
};

TEST(LogEvents, DisplayFieldsUseFormatterOrToString) {
  LogCapture logs;
  VLOG_WARN(kTarget, "Disconnected", kv("reason", Reason{}), kv_display("path", "/tmp/x"));
  auto e = logs.find("Disconnected");
  ASSERT_TRUE(e);
  EXPECT_EQ(e->text, "Disconnected reason=connection reset path=/tmp/x");
}

TEST(LogSpans, NestingRecordingAndReentryOnAnotherThread) {
  LogCapture logs("trace", LogCapture::Scope::Process);
  auto outer = VSPAN_INFO(kTarget, "stream", kv("exchange", "okx"));
  Span inner;
  {
    auto entered = outer.enter();
    inner = VSPAN_DEBUG(kTarget, "conn");
    record_span_fields(inner, kv("conn_id", 7), kv("url", "wss://x"));
    record_span_fields(inner, kv("conn_id", 8));
    auto entered_inner = inner.enter();
    VLOG_INFO(kTarget, "Connected");
  }
  VLOG_INFO(kTarget, "Outside");
  std::thread([&] {
    auto entered = inner.enter();
    EXPECT_EQ(Span::current().data(), inner.data());
    VLOG_INFO(kTarget, "Resumed");
  }).join();
  EXPECT_TRUE(Span::current().is_disabled());

  auto events = logs.events();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].text, "stream{exchange=\"okx\"}:conn{conn_id=8 url=\"wss://x\"}: Connected");
  ASSERT_EQ(events[0].spans.size(), 2u);
  EXPECT_EQ(events[0].spans[1].name, "conn");
  EXPECT_EQ(events[1].text, "Outside");
  EXPECT_EQ(events[2].text, events[0].text.substr(0, events[0].text.size() - 9) + "Resumed");
}

TEST(LogSpans, CloseReportsBusyAndIdleTime) {
  auto now = std::chrono::steady_clock::time_point{};
  LogClock clock{{}, [&] { return now; }};
  auto subscriber = std::make_shared<Subscriber>(EnvFilter::parse("trace"), clock);
  std::vector<std::pair<std::chrono::nanoseconds, std::chrono::nanoseconds>> closes;
  struct Timing : Layer {
    std::vector<std::pair<std::chrono::nanoseconds, std::chrono::nanoseconds>>* out;
    void on_event(const Event&) override {}
    void on_span(const SpanEvent& e) override {
      if (e.kind == SpanEventKind::Close) out->emplace_back(e.busy, e.idle);
    }
  };
  auto layer = std::make_unique<Timing>();
  layer->out = &closes;
  subscriber->add_layer(std::move(layer));
  ScopedSubscriber scoped(subscriber);
  {
    auto span = VSPAN_INFO(kTarget, "work");
    now += std::chrono::milliseconds(5);  // idle
    {
      auto e = span.enter();
      now += std::chrono::microseconds(12);  // busy
    }
    now += std::chrono::seconds(1);  // idle
  }
  ASSERT_EQ(closes.size(), 1u);
  EXPECT_EQ(closes[0].first, std::chrono::microseconds(12));
  EXPECT_EQ(closes[0].second, std::chrono::milliseconds(1005));
}

TEST(LogSpans, SpanQualifiedDirectiveAdmitsEventsInsideTheSpan) {
  LogCapture logs("okx=info,okx[conn{symbol=BTCUSDT}]=trace");
  constexpr const char* kOkx = "okx::ws";
  auto btc = VSPAN_INFO(kOkx, "conn", kv("symbol", "BTCUSDT"));
  auto eth = VSPAN_INFO(kOkx, "conn", kv("symbol", "ETHUSDT"));
  {
    auto e = btc.enter();
    VLOG_TRACE(kOkx, "btc frame");
  }
  {
    auto e = eth.enter();
    VLOG_TRACE(kOkx, "eth frame");
  }
  VLOG_TRACE(kOkx, "outside frame");
  EXPECT_EQ(logs.messages(), std::vector<std::string>{"btc frame"});
}

TEST(LogCapture, ThisThreadScopeIgnoresOtherThreadsAndRestores) {
  std::vector<std::string> outer_messages;
  {
    LogCapture outer;
    {
      LogCapture inner;
      VLOG_INFO(kTarget, "one");
      std::thread([] { VLOG_INFO(kTarget, "other thread"); }).join();
      EXPECT_EQ(inner.messages(), std::vector<std::string>{"one"});
      EXPECT_EQ(inner.lines(),
                std::vector<std::string>{"INFO vantrell_core::exchanges::okx_api::ws: one"});
    }
    VLOG_INFO(kTarget, "two");
    outer_messages = outer.messages();
  }
  EXPECT_EQ(outer_messages, std::vector<std::string>{"two"});
}

}  // namespace
}  // namespace vantrell::log

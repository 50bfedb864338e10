#include <gtest/gtest.h>

#include "base/log/format.h"
#include "base/log/log.h"

namespace vantrell::log {
namespace {

using namespace std::chrono;

constexpr const char* kTarget = "vantrell_core::exchanges::okx_api::ws";

system_clock::time_point at(int y, unsigned m, unsigned d, int hh, int mm, int ss, int us) {
  return sys_days{year{y} / month{m} / day{d}} + hours{hh} + minutes{mm} + seconds{ss} +
         microseconds{us};
}

// Records each formatted line of every output kind.
struct Lines : Layer {
  std::vector<std::string> json, text, ansi;
  void on_event(const Event& e) override {
    json.push_back(json_event_line(e));
    text.push_back(text_event_line(e));
    ansi.push_back(text_event_line(e, TextStyle{.ansi = true}));
  }
  void on_span(const SpanEvent& e) override { json.push_back(json_span_line(e)); }
};

TEST(LogFormat, TimeStampsAndDates) {
  EXPECT_EQ(format_timestamp(at(2025, 1, 15, 8, 3, 7, 42311)), "2025-01-15T08:03:07.042311Z");
  EXPECT_EQ(format_timestamp(at(2025, 1, 15, 23, 59, 59, 0) + nanoseconds(999)),
            "2025-01-15T23:59:59.000000Z");
  EXPECT_EQ(format_timestamp(system_clock::time_point{}), "1970-01-01T00:00:00.000000Z");
  EXPECT_EQ(format_date(at(2025, 1, 15, 23, 59, 59, 999999)), "2025-01-15");
  EXPECT_EQ(format_date(at(2024, 12, 31, 0, 0, 0, 0) - microseconds(1)), "2024-12-30");
}

TEST(LogFormat, SpanTimesKeepThreeSignificantDigits) {
  const std::pair<nanoseconds, const char*> cases[] = {
      {nanoseconds(0), "0.00ns"},      {nanoseconds(812), "812ns"},
      {nanoseconds(12'345), "12.3µs"}, {nanoseconds(999'499), "999µs"},
      {milliseconds(1500), "1.50s"},   {nanoseconds(4'250'000), "4.25ms"},
      {seconds(250), "250s"},          {seconds(12'000), "12000s"},
  };
  for (const auto& [d, text] : cases) EXPECT_EQ(format_span_time(d), text) << d.count();
}

TEST(LogFormat, LinesByteForByte) {
  auto wall = at(2025, 1, 15, 8, 3, 7, 42311);
  auto steady = steady_clock::time_point{};
  auto subscriber = std::make_shared<Subscriber>(
      EnvFilter::parse("trace"), LogClock{[&] { return wall; }, [&] { return steady; }});
  auto owned = std::make_unique<Lines>();
  Lines& lines = *owned;
  subscriber->add_layer(std::move(owned));
  ScopedSubscriber scoped(subscriber);
  std::string tid = thread_id_text(log_thread_id());
  int auto_conn_line = 0, warn_line = 0;

  const int start_line = __LINE__ + 1;
  VLOG_INFO("vantrell", "Starting {} {} application.", "Vantrell", "0.104.66");
  const int stream_line = __LINE__ + 2;
  {
    auto stream = VSPAN_INFO(kTarget, "stream", kv("exchange", "okx"));
    auto e1 = stream.enter();
    const int conn_line = __LINE__ + 1;
    auto conn = VSPAN_DEBUG(kTarget, "conn", kv("id", 7));
    auto_conn_line = conn_line;
    auto e2 = conn.enter();
    warn_line = __LINE__ + 1;
    VLOG_WARN(kTarget, "Disconnected \"x\"", kv("reason", "eof\n"), kv("n", 2.0), kv("ok", true));
    steady += microseconds(12);
  }
  // new stream, new conn, event, close conn, close stream after the start line.
  ASSERT_EQ(lines.json.size(), 6u);
  ASSERT_EQ(lines.text.size(), 2u);
  const std::string ts = "2025-01-15T08:03:07.042311Z";
  EXPECT_EQ(lines.json[0],
            "{\"timestamp\":\"" + ts +
                "\",\"level\":\"INFO\",\"fields\":{\"message\":\"Starting Vantrell 0.104.66 "
                "application.\"},\"filename\":\"tests/base/log/format_test.cpp\",\"line_number\":" +
                std::to_string(start_line) +
                ","
                "\"threadId\":\"" +
                tid + "\"}\n");
  const std::string stream_obj = "{\"exchange\":\"okx\",\"name\":\"stream\"}";
  const std::string conn_obj = "{\"id\":7,\"name\":\"conn\"}";
  EXPECT_EQ(lines.json[1],
            "{\"timestamp\":\"" + ts +
                "\",\"level\":\"INFO\",\"fields\":{\"message\":\"new\"},\"filename\":\"tests/base/"
                "log/format_test.cpp\",\"line_number\":" +
                std::to_string(stream_line) + ",\"span\":" + stream_obj + ",\"spans\":[" +
                stream_obj + "],\"threadId\":\"" + tid + "\"}\n");
  EXPECT_EQ(lines.json[3],
            "{\"timestamp\":\"" + ts +
                "\",\"level\":\"WARN\",\"fields\":{\"message\":\"Disconnected \\\"x\\\"\","
                "\"reason\":\"eof\\n\",\"n\":2.0,\"ok\":true},\"filename\":\"tests/base/log/"
                "format_test.cpp\",\"line_number\":" +
                std::to_string(warn_line) + ",\"span\":" + conn_obj + ",\"spans\":[" + stream_obj +
                "," + conn_obj + "],\"threadId\":\"" + tid + "\"}\n");
  EXPECT_EQ(lines.json[4],
            "{\"timestamp\":\"" + ts +
                "\",\"level\":\"DEBUG\",\"fields\":{\"message\":\"close\",\"time.busy\":"
                "\"12.0µs\",\"time.idle\":\"0.00ns\"},\"filename\":\"tests/base/log/"
                "format_test.cpp\",\"line_number\":" +
                std::to_string(auto_conn_line) + ",\"span\":" + conn_obj + ",\"spans\":[" +
                stream_obj + "," + conn_obj + "],\"threadId\":\"" + tid + "\"}\n");

  EXPECT_EQ(lines.text[0], ts + "  INFO Starting Vantrell 0.104.66 application.\n");
  EXPECT_EQ(lines.text[1], ts + "  WARN stream{exchange=\"okx\"}:conn{id=7}: Disconnected \"x\" "
                                "reason=\"eof\\n\" n=2.0 ok=true\n");
  EXPECT_EQ(lines.ansi[0], "\x1b[2m" + ts +
                               "\x1b[0m \x1b[32m INFO\x1b[0m Starting Vantrell 0.104.66 "
                               "application.\n");
}

}  // namespace
}  // namespace vantrell::log

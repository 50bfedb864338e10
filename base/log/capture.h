#pragma once
// A capturing output for tests: records every event (level, target, message, fields and the
// span chain with its fields) so a test can assert exact log texts.
//
//   LogCapture logs;                       // this thread, every level
//   run_the_code();
//   EXPECT_TRUE(logs.contains(LogLevel::Warn, "Failed to save config"));
//   EXPECT_EQ(logs.find("Failed to save config")->field_text("error"), "disk full");
//
// LogCapture logs("okx=debug", LogCapture::Scope::Process) also captures events of other
// threads (they must have finished logging when the capture ends).
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/log/subscriber.h"

namespace vantrell::log {

struct CapturedSpan {
  std::string name;
  std::string target;
  std::vector<LogField> fields;
};

struct CapturedEvent {
  LogLevel level;
  std::string target;
  std::string message;
  std::vector<LogField> fields;
  std::vector<CapturedSpan> spans;  // outermost first
  std::string file;
  std::uint32_t line = 0;
  // The span chain, message and fields as a text line shows them (no time stamp, no level).
  std::string text;

  const FieldValue* field(std::string_view name) const;
  // The field's plain text (strings unquoted), or nothing when the event has no such field.
  std::optional<std::string> field_text(std::string_view name) const;
};

struct CapturedSpanEvent {
  SpanEventKind kind;
  std::string name;
  std::vector<LogField> fields;
};

class CaptureLayer : public Layer {
 public:
  void on_event(const Event& event) override;
  void on_span(const SpanEvent& event) override;

  std::vector<CapturedEvent> events() const;
  std::vector<CapturedSpanEvent> span_events() const;
  void clear();

 private:
  mutable std::mutex mutex_;
  std::vector<CapturedEvent> events_;
  std::vector<CapturedSpanEvent> span_events_;
};

class LogCapture {
 public:
  using Scope = ScopedSubscriber::Scope;

  explicit LogCapture(std::string_view directives = "trace", Scope scope = Scope::ThisThread,
                      LogClock clock = {});
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<CapturedEvent> events() const { return layer_->events(); }
  std::vector<CapturedSpanEvent> span_events() const { return layer_->span_events(); }
  std::vector<std::string> messages() const;
  // "WARN okx::ws: conn{id=1}: Disconnected reason=\"eof\"" for each event.
  std::vector<std::string> lines() const;
  bool contains(LogLevel level, std::string_view message) const;
  // The first event with the message.
  std::optional<CapturedEvent> find(std::string_view message) const;
  void clear() { layer_->clear(); }

  const std::shared_ptr<Subscriber>& subscriber() const { return subscriber_; }

 private:
  CaptureLayer* layer_;
  std::shared_ptr<Subscriber> subscriber_;
  ScopedSubscriber scoped_;
};

}  // namespace vantrell::log

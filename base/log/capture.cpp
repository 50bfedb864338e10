#include "base/log/capture.h"

#include <algorithm>

#include "base/log/format.h"
#include "base/log/span.h"

namespace vantrell::log {

const FieldValue* CapturedEvent::field(std::string_view name) const {
  auto it =
      std::find_if(fields.begin(), fields.end(), [&](const LogField& f) { return f.name == name; });
  return it == fields.end() ? nullptr : &it->value;
}

std::optional<std::string> CapturedEvent::field_text(std::string_view name) const {
  const FieldValue* v = field(name);
  if (v == nullptr) return std::nullopt;
  return field_plain_text(*v);
}

void CaptureLayer::on_event(const Event& event) {
  CapturedEvent out{event.level,
                    std::string(event.target),
                    std::string(event.message),
                    std::vector<LogField>(event.fields.begin(), event.fields.end()),
                    {},
                    std::string(event.file),
                    event.line,
                    text_event_body(event)};
  for (const SpanData* s : span_chain(event.span)) {
    out.spans.push_back(
        CapturedSpan{std::string(s->name()), std::string(s->target()), s->fields()});
  }
  std::lock_guard lock(mutex_);
  events_.push_back(std::move(out));
}

void CaptureLayer::on_span(const SpanEvent& event) {
  CapturedSpanEvent out{event.kind, std::string(event.span.name()), event.span.fields()};
  std::lock_guard lock(mutex_);
  span_events_.push_back(std::move(out));
}

std::vector<CapturedEvent> CaptureLayer::events() const {
  std::lock_guard lock(mutex_);
  return events_;
}

std::vector<CapturedSpanEvent> CaptureLayer::span_events() const {
  std::lock_guard lock(mutex_);
  return span_events_;
}

void CaptureLayer::clear() {
  std::lock_guard lock(mutex_);
  events_.clear();
  span_events_.clear();
}

namespace {

std::shared_ptr<Subscriber> make_capture_subscriber(std::string_view directives, LogClock clock,
                                                    CaptureLayer*& layer) {
  auto subscriber = std::make_shared<Subscriber>(EnvFilter::parse(directives), std::move(clock));
  auto owned = std::make_unique<CaptureLayer>();
  layer = owned.get();
  subscriber->add_layer(std::move(owned));
  return subscriber;
}

}  // namespace

LogCapture::LogCapture(std::string_view directives, Scope scope, LogClock clock)
    : layer_(nullptr),
      subscriber_(make_capture_subscriber(directives, std::move(clock), layer_)),
      scoped_(subscriber_, scope) {}

std::vector<std::string> LogCapture::messages() const {
  std::vector<std::string> out;
  for (const auto& e : events()) out.push_back(e.message);
  return out;
}

std::vector<std::string> LogCapture::lines() const {
  std::vector<std::string> out;
  for (const auto& e : events()) {
    out.push_back(std::string(level_name(e.level)) + " " + e.target + ": " + e.text);
  }
  return out;
}

bool LogCapture::contains(LogLevel level, std::string_view message) const {
  auto all = events();
  return std::any_of(all.begin(), all.end(), [&](const CapturedEvent& e) {
    return e.level == level && e.message == message;
  });
}

std::optional<CapturedEvent> LogCapture::find(std::string_view message) const {
  for (auto& e : events()) {
    if (e.message == message) return e;
  }
  return std::nullopt;
}

}  // namespace vantrell::log

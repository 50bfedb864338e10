#include "base/log/layers.h"

#include <fmt/format.h>

#include <atomic>
#include <cstdio>
#include <mutex>

#include "base/error/panic.h"
#include "base/log/format.h"
#include "base/log/span.h"

namespace vantrell::log {
namespace {

std::mutex& capture_mutex() {
  static std::mutex m;
  return m;
}

std::shared_ptr<TelemetryCapture>& capture_slot() {
  static std::shared_ptr<TelemetryCapture> slot;
  return slot;
}

void write_stderr(std::string_view line) {
  // One call per line, so lines of different threads do not interleave.
  static std::mutex m;
  std::lock_guard lock(m);
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

}  // namespace

void set_telemetry_capture(std::shared_ptr<TelemetryCapture> capture) {
  std::lock_guard lock(capture_mutex());
  capture_slot() = std::move(capture);
}

std::shared_ptr<TelemetryCapture> telemetry_capture() {
  std::lock_guard lock(capture_mutex());
  return capture_slot();
}

JsonFileLayer::JsonFileLayer(std::shared_ptr<RollingFileWriter> writer)
    : writer_(std::move(writer)) {}

void JsonFileLayer::on_event(const Event& event) {
  writer_->push(json_event_line(event));
}

void JsonFileLayer::on_span(const SpanEvent& event) {
  writer_->push(json_span_line(event));
}

void JsonFileLayer::flush() {
  writer_->flush();
}

TextFileLayer::TextFileLayer(std::shared_ptr<RollingFileWriter> writer)
    : writer_(std::move(writer)) {}

void TextFileLayer::on_event(const Event& event) {
  writer_->push(text_event_line(event));
}

void TextFileLayer::flush() {
  writer_->flush();
}

ConsoleLayer::ConsoleLayer(EnvFilter filter, bool ansi, Sink sink)
    : filter_(std::move(filter)), ansi_(ansi), sink_(std::move(sink)) {
  if (!sink_) sink_ = write_stderr;
}

void ConsoleLayer::on_event(const Event& event) {
  if (!filter_.admits(event.level, event.target, event.span)) return;
  sink_(text_event_line(event, TextStyle{.ansi = ansi_}));
}

TelemetryCaptureLayer::TelemetryCaptureLayer(Source source) : source_(std::move(source)) {
  if (!source_) source_ = telemetry_capture;
}

void TelemetryCaptureLayer::on_event(const Event& event) {
  if (!admits(LevelFilter::Warn, event.level)) return;
  if (vantrell::panicking()) return;
  if (event.target.starts_with("telemetry")) return;
  auto capture = source_();
  if (!capture || !capture->reporting_enabled()) return;
  TelemetryEvent out{event.level,
                     std::string(event.target),
                     std::string(event.message),
                     std::vector<LogField>(event.fields.begin(), event.fields.end()),
                     {},
                     event.time,
                     std::string(event.file),
                     event.line};
  for (const SpanData* s : span_chain(event.span)) {
    out.spans.push_back(TelemetrySpan{std::string(s->name()), s->fields()});
  }
  capture->capture(std::move(out));
}

}  // namespace vantrell::log

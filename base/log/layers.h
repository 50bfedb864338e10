#pragma once
// The outputs of the logging pipeline.
#include <functional>
#include <memory>
#include <string_view>

#include "base/log/file_writer.h"
#include "base/log/filter.h"
#include "base/log/subscriber.h"
#include "base/log/telemetry_capture.h"

namespace vantrell::log {

// JSON lines (events and span creation and closing) into a file writer.
class JsonFileLayer : public Layer {
 public:
  explicit JsonFileLayer(std::shared_ptr<RollingFileWriter> writer);
  void on_event(const Event& event) override;
  void on_span(const SpanEvent& event) override;
  void flush() override;

 private:
  std::shared_ptr<RollingFileWriter> writer_;
};

// Readable text lines, without colour codes, into a file writer.
class TextFileLayer : public Layer {
 public:
  explicit TextFileLayer(std::shared_ptr<RollingFileWriter> writer);
  void on_event(const Event& event) override;
  void flush() override;

 private:
  std::shared_ptr<RollingFileWriter> writer_;
};

// Readable text lines written at once on the emitting thread, for events that its own filter
// also admits. The default sink is standard error.
class ConsoleLayer : public Layer {
 public:
  using Sink = std::function<void(std::string_view line)>;
  ConsoleLayer(EnvFilter filter, bool ansi, Sink sink = {});
  void on_event(const Event& event) override;

 private:
  EnvFilter filter_;
  bool ansi_;
  Sink sink_;
};

// Hands warn and error events to the telemetry capture.
class TelemetryCaptureLayer : public Layer {
 public:
  using Source = std::function<std::shared_ptr<TelemetryCapture>()>;
  // The default source is the process-wide capture.
  explicit TelemetryCaptureLayer(Source source = {});
  void on_event(const Event& event) override;

 private:
  Source source_;
};

}  // namespace vantrell::log

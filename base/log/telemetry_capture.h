#pragma once
// The hand-over of warn and error events to telemetry. The telemetry service registers a
// capture; the logging output calls it for events at warn and above whose target does not
// begin with "telemetry", while error reporting is on and no panic has begun.
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/log/field.h"
#include "base/log/level.h"

namespace vantrell::log {

struct TelemetrySpan {
  std::string name;
  std::vector<LogField> fields;
};

struct TelemetryEvent {
  LogLevel level;
  std::string target;
  std::string message;
  std::vector<LogField> fields;
  std::vector<TelemetrySpan> spans;  // outermost first
  std::chrono::system_clock::time_point time;
  std::string file;
  std::uint32_t line = 0;
};

class TelemetryCapture {
 public:
  virtual ~TelemetryCapture() = default;
  // Whether the user has error reporting switched on.
  virtual bool reporting_enabled() const = 0;
  // Called on the emitting thread; must not block.
  virtual void capture(TelemetryEvent event) = 0;
};

// The capture the logging output hands events to (none until the telemetry service starts).
// Capture stops once a panic has begun (vantrell::panicking()).
void set_telemetry_capture(std::shared_ptr<TelemetryCapture> capture);
std::shared_ptr<TelemetryCapture> telemetry_capture();

}  // namespace vantrell::log

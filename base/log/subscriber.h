#pragma once
// Where events go: a subscriber holds the global filter and a list of layers (outputs).
// The process has one installed subscriber; tests put their own in place for a scope.
#include <chrono>
#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/log/callsite.h"
#include "base/log/field.h"
#include "base/log/filter.h"

namespace vantrell::log {

class SpanData;

struct Event {
  LogLevel level;
  std::string_view target;
  std::string_view file;
  std::uint32_t line = 0;
  std::string_view message;
  std::span<const LogField> fields;
  std::chrono::system_clock::time_point time;
  std::uint64_t thread_id = 0;
  const SpanData* span = nullptr;  // the innermost span the event lies in
};

enum class SpanEventKind { New, Close };

struct SpanEvent {
  SpanEventKind kind;
  const SpanData& span;
  std::chrono::system_clock::time_point time;
  std::uint64_t thread_id = 0;
  std::chrono::nanoseconds busy{0};  // Close only
  std::chrono::nanoseconds idle{0};  // Close only
};

class Layer {
 public:
  virtual ~Layer() = default;
  virtual void on_event(const Event& event) = 0;
  virtual void on_span(const SpanEvent&) {}
  // Waits until what was handed over so far is written.
  virtual void flush() {}
};

// Time sources of a subscriber; empty members mean the system clocks.
struct LogClock {
  std::function<std::chrono::system_clock::time_point()> wall;
  std::function<std::chrono::steady_clock::time_point()> steady;

  std::chrono::system_clock::time_point wall_now() const;
  std::chrono::steady_clock::time_point steady_now() const;
};

class Subscriber : public std::enable_shared_from_this<Subscriber> {
 public:
  explicit Subscriber(EnvFilter filter, LogClock clock = {});

  // Layers are added before the subscriber is put in use.
  Subscriber& add_layer(std::unique_ptr<Layer> layer);

  const EnvFilter& filter() const { return filter_; }
  const LogClock& clock() const { return clock_; }
  std::uint64_t id() const { return id_; }

  bool enabled(const Callsite& callsite) const;
  bool enabled(LogLevel level, std::string_view target) const;

  void dispatch_event(const Event& event) const;
  void dispatch_span(const SpanEvent& event) const;
  void flush() const;

 private:
  EnvFilter filter_;
  LogClock clock_;
  std::uint64_t id_;
  std::vector<std::unique_ptr<Layer>> layers_;
};

// The subscriber in force on the calling thread (a scoped one, else the installed one), or null.
Subscriber* current_subscriber();

// Installs the process-wide subscriber. Only once per process: a second call fails.
std::expected<void, std::string> install_global_subscriber(std::shared_ptr<Subscriber> subscriber);

// Waits until the outputs of the installed subscriber have written what they were handed.
void flush_logs();

// Puts a subscriber in force for the life of this object: on the calling thread only, or for
// the whole process (replacing the installed one until destroyed; threads that log through it
// must be finished by then). For tests.
class ScopedSubscriber {
 public:
  enum class Scope { ThisThread, Process };
  explicit ScopedSubscriber(std::shared_ptr<Subscriber> subscriber,
                            Scope scope = Scope::ThisThread);
  ~ScopedSubscriber();
  ScopedSubscriber(const ScopedSubscriber&) = delete;
  ScopedSubscriber& operator=(const ScopedSubscriber&) = delete;

 private:
  std::shared_ptr<Subscriber> subscriber_;
  Scope scope_;
  Subscriber* previous_ = nullptr;
};

inline bool callsite_enabled(const Callsite& callsite) {
  const Subscriber* s = current_subscriber();
  return s != nullptr && s->enabled(callsite);
}

inline bool target_enabled(LogLevel level, std::string_view target) {
  const Subscriber* s = current_subscriber();
  return s != nullptr && s->enabled(level, target);
}

// Hands a finished event to the subscriber in force, with the calling thread's current span.
void dispatch(const Callsite& callsite, std::string_view message, std::span<const LogField> fields);
void dispatch_dynamic(LogLevel level, std::string_view target, std::string_view file,
                      std::uint32_t line, std::string_view message,
                      std::span<const LogField> fields);

}  // namespace vantrell::log

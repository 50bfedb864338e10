#pragma once
// Spans: named periods of work with fields. A span is created (its parent is the span
// current on the creating thread), entered and exited any number of times, on any thread,
// and closed when the last handle goes. Events logged while a span is entered lie in it and
// in its parents.
//
//   auto span = VSPAN_INFO(kLogTarget, "depth_stream", kv("symbol", symbol));
//   auto entered = span.enter();
//   record_span_fields(span, kv("conn_id", id));
//
// Span is a shared handle, so a task that resumes on another thread re-enters its span there.
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

#include "base/log/callsite.h"
#include "base/log/field.h"

namespace vantrell::log {

class Subscriber;

class SpanData {
 public:
  SpanData(const Callsite& callsite, std::shared_ptr<SpanData> parent, std::vector<LogField> fields,
           std::shared_ptr<Subscriber> subscriber);
  ~SpanData();
  SpanData(const SpanData&) = delete;
  SpanData& operator=(const SpanData&) = delete;

  std::string_view name() const { return callsite_.name; }
  std::string_view target() const { return callsite_.target; }
  LogLevel level() const { return callsite_.level; }
  std::string_view file() const { return callsite_.file; }
  std::uint32_t line() const { return callsite_.line; }
  const SpanData* parent() const { return parent_.get(); }
  const std::shared_ptr<SpanData>& parent_handle() const { return parent_; }
  Subscriber& subscriber() const { return *subscriber_; }

  // A copy of the fields, in the order first recorded.
  std::vector<LogField> fields() const;
  // Sets fields; one already present by name gets the new value in its place.
  void record(std::vector<LogField> fields);

  void on_enter();
  void on_exit();

 private:
  const Callsite& callsite_;
  std::shared_ptr<SpanData> parent_;
  std::shared_ptr<Subscriber> subscriber_;
  mutable std::mutex mutex_;
  std::vector<LogField> fields_;
  int entered_ = 0;
  std::chrono::steady_clock::time_point created_;
  std::chrono::steady_clock::time_point last_enter_;
  std::chrono::nanoseconds busy_{0};
};

// The chain of a span from the outermost to the given one.
std::vector<const SpanData*> span_chain(const SpanData* innermost);

}  // namespace vantrell::log

namespace vantrell {

class EnteredSpan;

class Span {
 public:
  // A disabled span: entering and recording do nothing.
  Span() = default;
  explicit Span(std::shared_ptr<log::SpanData> data) : data_(std::move(data)) {}

  bool is_disabled() const { return data_ == nullptr; }
  explicit operator bool() const { return data_ != nullptr; }

  [[nodiscard]] EnteredSpan enter() const;

  template <class... F>
  void record(F&&... fields) const {
    if (!data_) return;
    std::vector<LogField> v;
    v.reserve(sizeof...(F));
    (v.push_back(std::forward<F>(fields)), ...);
    data_->record(std::move(v));
  }

  // Runs fn with this span entered on the calling thread.
  template <class Fn>
  decltype(auto) in_scope(Fn&& fn) const;

  // The span entered last on the calling thread, or a disabled span.
  static Span current();

  const std::shared_ptr<log::SpanData>& data() const { return data_; }

 private:
  std::shared_ptr<log::SpanData> data_;
};

// Keeps a span entered on this thread until destroyed; destroy it on the thread that made it.
class [[nodiscard]] EnteredSpan {
 public:
  EnteredSpan() = default;
  explicit EnteredSpan(std::shared_ptr<log::SpanData> data);
  ~EnteredSpan();
  EnteredSpan(EnteredSpan&& other) noexcept : data_(std::move(other.data_)) {}
  EnteredSpan& operator=(EnteredSpan&& other) noexcept;
  EnteredSpan(const EnteredSpan&) = delete;
  EnteredSpan& operator=(const EnteredSpan&) = delete;

  // Exits now instead of at destruction.
  void exit();

 private:
  std::shared_ptr<log::SpanData> data_;
};

inline EnteredSpan Span::enter() const {
  return EnteredSpan(data_);
}

template <class Fn>
decltype(auto) Span::in_scope(Fn&& fn) const {
  auto entered = enter();
  return std::forward<Fn>(fn)();
}

// Records fields on a span after its creation.
template <class... F>
void record_span_fields(const Span& span, F&&... fields) {
  span.record(std::forward<F>(fields)...);
}

}  // namespace vantrell

namespace vantrell::log {
// The innermost span entered on the calling thread, or null.
const SpanData* current_span_data();
}  // namespace vantrell::log

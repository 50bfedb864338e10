#pragma once
// ChartTask: the owner's hold on a running chart stream task. Dropping it (or abort())
// requests the task's cancellation and releases the handle; it never waits for the task.
//
// It wraps whatever handle the task runtime gives (anything with `abort()`: the async kit's
// TaskHandle<T> of any result type, or a bare abort function), so sessions of streams with
// different result types share one type. A task that already finished ignores the request.
#include <concepts>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace vantrell::core::market {

template <class H>
concept AbortableHandle = std::movable<H> && requires(H& h) {
  h.abort();
};

class ChartTask {
 public:
  ChartTask() = default;

  template <AbortableHandle H>
  requires(!std::same_as<std::remove_cvref_t<H>, ChartTask>) explicit ChartTask(H handle)
      : impl_(std::make_unique<Holder<H>>(std::move(handle))) {}

  // A task known only by how to stop it.
  static ChartTask from_abort(std::function<void()> abort) {
    return ChartTask(FunctionHandle{std::move(abort)});
  }

  ChartTask(ChartTask&&) noexcept = default;
  ChartTask& operator=(ChartTask&& other) noexcept {
    if (this != &other) {
      reset();
      impl_ = std::move(other.impl_);
    }
    return *this;
  }
  ChartTask(const ChartTask&) = delete;
  ChartTask& operator=(const ChartTask&) = delete;
  ~ChartTask() { reset(); }

  bool valid() const noexcept { return impl_ != nullptr; }

  // Requests cancellation and releases the handle.
  void reset() noexcept {
    if (impl_) {
      impl_->abort();
      impl_.reset();
    }
  }

 private:
  struct Base {
    virtual ~Base() = default;
    virtual void abort() noexcept = 0;
  };
  template <class H>
  struct Holder final : Base {
    explicit Holder(H h) : handle(std::move(h)) {}
    void abort() noexcept override { handle.abort(); }
    H handle;
  };
  struct FunctionHandle {
    std::function<void()> fn;
    void abort() {
      if (fn) std::exchange(fn, nullptr)();
    }
  };

  std::unique_ptr<Base> impl_;
};

}  // namespace vantrell::core::market

#pragma once
// RedrawSignal: one flag plus one registered waker. Any thread raises it after changing
// state that the GUI shows; the GUI loop takes it once per frame. Raises between two frames
// cost one wake: the waker runs only for the raise that found the flag clear.
//
// Light header: no Asio, safe to include anywhere.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace vantrell {

class RedrawSignal {
 public:
  using Waker = std::function<void()>;

  RedrawSignal() = default;
  ~RedrawSignal();
  RedrawSignal(const RedrawSignal&) = delete;
  RedrawSignal& operator=(const RedrawSignal&) = delete;

  // Registers the waker (the GUI loop pushes a wake-up event in it). Meant to be set once;
  // a later call replaces it. The waker must be cheap and must not block: it runs on the
  // raising thread.
  void set_waker(Waker waker);

  // Sets the flag; when it was clear, runs the waker. Lock-free, callable from any thread.
  void raise() noexcept;

  // Clears the flag and reports whether it was set (the GUI calls it once per frame).
  bool take() noexcept;

  // Whether the flag is set, without clearing it.
  bool is_raised() const noexcept { return flag_.load(std::memory_order_acquire); }

  // The process-wide signal that stream and order tasks raise.
  static RedrawSignal& global() noexcept;

 private:
  std::atomic<bool> flag_{false};
  std::atomic<const Waker*> waker_{nullptr};
  // Wakers replaced by set_waker stay alive here: a raise on another thread may still be
  // running one.
  std::mutex retired_mutex_;
  std::vector<std::unique_ptr<const Waker>> retired_;
};

// Raises the global RedrawSignal.
inline void request_redraw() noexcept {
  RedrawSignal::global().raise();
}

}  // namespace vantrell

#pragma once
// Pending<T>: the result of an asynchronous adapter operation. The call returns at once; the
// work runs as a task of its own that hands its result over through a one-shot reply, or the
// result is known at once (the interface defaults, refusals, values an adapter keeps in
// memory). The caller either awaits it (`co_await pending.wait()`, pending_async.h) or, on
// the GUI thread, asks `try_take()` each tick without ever blocking.
//
// Light header: no Asio.
#include <expected>
#include <optional>
#include <string_view>
#include <utility>

#include "base/async/oneshot.h"
#include "base/error/error.h"

namespace vantrell::core::exchanges {

// What an adapter operation answers: the value, or an error whose text the user may see.
template <class T>
using ApiResult = std::expected<T, ErrorBox>;

// The error of a pending result whose task ended without answering (aborted at shutdown).
inline constexpr std::string_view kPendingAbandoned = "exchange request ended without a result";

template <class T>
class Pending {
 public:
  using Result = ApiResult<T>;

  Pending() = default;
  Pending(Pending&&) noexcept = default;
  Pending& operator=(Pending&&) noexcept = default;
  Pending(const Pending&) = delete;
  Pending& operator=(const Pending&) = delete;

  // A result known now.
  static Pending ready(Result result) {
    Pending p;
    p.ready_.emplace(std::move(result));
    return p;
  }
  static Pending failed(std::string_view message) {
    return ready(std::unexpected(ErrorBox::from_text(std::string(message))));
  }
  // A result a task will send.
  static Pending from_receiver(OneshotReceiver<Result> rx) {
    Pending p;
    p.rx_ = std::move(rx);
    return p;
  }

  // Whether a result is still to be had (not default-made, not taken yet).
  bool valid() const noexcept { return ready_.has_value() || rx_.valid(); }

  // The result when it is there, otherwise none; never waits. A task that ended without
  // answering gives the kPendingAbandoned error. The result can be taken once.
  std::optional<Result> try_take() {
    if (ready_) {
      std::optional<Result> out(std::move(*ready_));
      ready_.reset();
      return out;
    }
    if (!rx_.valid()) return std::nullopt;
    auto r = rx_.try_recv();
    if (r) {
      rx_ = OneshotReceiver<Result>();
      return std::optional<Result>(std::move(*r));
    }
    if (r.error() == OneshotError::Empty) return std::nullopt;
    rx_ = OneshotReceiver<Result>();
    return std::optional<Result>(abandoned());
  }

  // `co_await pending.wait()` -> Result; defined in pending_async.h.
  auto wait() &&;

  static Result abandoned() {
    return std::unexpected(ErrorBox::from_text(std::string(kPendingAbandoned)));
  }

 private:
  template <class U>
  friend struct PendingAccess;
  std::optional<Result> ready_;
  OneshotReceiver<Result> rx_;
};

}  // namespace vantrell::core::exchanges

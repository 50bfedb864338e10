#pragma once
// Fakes for the stream tests: a virtual clock whose sleeps run at once or wait for the test,
// a recorder of sounds, and small waits.
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "base/async/async.h"
#include "core/stream/env.h"
#include "tests/support/wait.h"

namespace vantrell::core::stream::test {

using namespace std::chrono_literals;

class VirtualStreamClock final : public StreamClock {
 public:
  enum class Mode {
    AutoAdvance,  // a sleep moves the clock to its deadline and returns at once
    Manual,       // a sleep waits until advance() passes its deadline
  };

  explicit VirtualStreamClock(Mode mode) : mode_(mode) {}

  MonotonicInstant now() const override {
    std::lock_guard lock(mutex_);
    return now_;
  }

  Awaitable<void> sleep(Duration duration) const override { return wait(duration); }

  // Moves the clock (a connection that "lasted" a while) and wakes due sleepers.
  void advance(Duration step) const {
    std::vector<OneshotSender<bool>> due;
    {
      std::lock_guard lock(mutex_);
      now_ += step;
      for (auto it = sleepers_.begin(); it != sleepers_.end();) {
        if (it->deadline <= now_) {
          due.push_back(std::move(it->tx));
          it = sleepers_.erase(it);
        } else {
          ++it;
        }
      }
    }
    for (auto& tx : due) (void)tx.send(true);
  }

  // Every sleep asked for, in order.
  std::vector<Duration> requested() const {
    std::lock_guard lock(mutex_);
    return requested_;
  }
  std::size_t parked() const {
    std::lock_guard lock(mutex_);
    return sleepers_.size();
  }

 private:
  struct Sleeper {
    MonotonicInstant deadline;
    OneshotSender<bool> tx;
  };

  Awaitable<void> wait(Duration duration) const {
    std::optional<OneshotReceiver<bool>> rx;
    {
      std::lock_guard lock(mutex_);
      requested_.push_back(duration);
      if (mode_ == Mode::AutoAdvance) {
        now_ += duration;
      } else {
        auto [tx, r] = oneshot<bool>();
        sleepers_.push_back(Sleeper{now_ + duration, std::move(tx)});
        rx.emplace(std::move(r));
      }
    }
    if (!rx) {
      co_await vantrell::sleep(std::chrono::milliseconds(0));  // still a real suspension
      co_return;
    }
    auto woken = co_await rx->recv();
    (void)woken;
  }

  Mode mode_;
  mutable std::mutex mutex_;
  mutable MonotonicInstant now_{std::chrono::hours(1000)};
  mutable std::vector<Duration> requested_;
  mutable std::vector<Sleeper> sleepers_;
};

// Records the sounds a stream plays.
struct SoundLog {
  std::mutex mutex;
  std::vector<StreamSound> sounds;

  std::function<void(StreamSound)> player() {
    return [this](StreamSound s) {
      std::lock_guard lock(mutex);
      sounds.push_back(s);
    };
  }
  std::vector<StreamSound> taken() {
    std::lock_guard lock(mutex);
    return sounds;
  }
};

}  // namespace vantrell::core::stream::test

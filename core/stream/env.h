#pragma once
// What a stream reads of the world besides its cells: the monotonic clock and the sleep it
// waits with, the random source of its jitter and the sound player of its notices. The
// system environment uses monotonic_now(), the runtime's timers, a per-thread generator and
// the installed sound player; tests substitute a virtual clock and a seeded generator so that
// delays of seconds run at once.
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>

#include "base/async/async.h"
#include "base/time/clock.h"
#include "core/stream/retry_policy.h"

namespace vantrell::core::stream {

class StreamClock {
 public:
  virtual ~StreamClock() = default;
  virtual MonotonicInstant now() const = 0;
  // Waits for `duration`; an abort of the task reaches the wait.
  virtual Awaitable<void> sleep(Duration duration) const = 0;
};

// monotonic_now() and the runtime's steady timer.
std::shared_ptr<const StreamClock> system_stream_clock();

// The sound events of the stream notices, by their index among the sound kinds.
enum class StreamSound : std::size_t {
  WsDisconnected = 16,
  WsReconnected = 17,
};

// The sound module installs its player here (it plays by sound-kind index, as its own job);
// until then stream sounds are silent. Returns the previous player.
using StreamSoundPlayer = std::function<void(std::size_t sound_index)>;
StreamSoundPlayer set_stream_sound_player(StreamSoundPlayer player);
void play_stream_sound(StreamSound sound);

struct StreamEnv {
  std::shared_ptr<const StreamClock> clock;
  std::shared_ptr<StreamRandom> random;
  // Empty: play_stream_sound().
  std::function<void(StreamSound)> play_sound;

  static StreamEnv system();

  MonotonicInstant now() const { return clock->now(); }
  Awaitable<void> sleep(Duration duration) const { return clock->sleep(duration); }
  void play(StreamSound sound) const;
};

}  // namespace vantrell::core::stream

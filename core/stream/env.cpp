#include "core/stream/env.h"

#include <mutex>

namespace vantrell::core::stream {

namespace {

class SystemStreamClock final : public StreamClock {
 public:
  MonotonicInstant now() const override { return monotonic_now(); }
  Awaitable<void> sleep(Duration duration) const override {
    return vantrell::sleep(
        std::chrono::duration_cast<std::chrono::steady_clock::duration>(duration));
  }
};

std::mutex g_player_mutex;

StreamSoundPlayer& player() {
  static StreamSoundPlayer* p = new StreamSoundPlayer();
  return *p;
}

}  // namespace

std::shared_ptr<const StreamClock> system_stream_clock() {
  static const auto clock = std::make_shared<const SystemStreamClock>();
  return clock;
}

StreamSoundPlayer set_stream_sound_player(StreamSoundPlayer next) {
  std::lock_guard lock(g_player_mutex);
  return std::exchange(player(), std::move(next));
}

void play_stream_sound(StreamSound sound) {
  StreamSoundPlayer p;
  {
    std::lock_guard lock(g_player_mutex);
    p = player();
  }
  if (p) p(static_cast<std::size_t>(sound));
}

StreamEnv StreamEnv::system() {
  return StreamEnv{system_stream_clock(), thread_random(), {}};
}

void StreamEnv::play(StreamSound sound) const {
  if (play_sound) {
    play_sound(sound);
  } else {
    play_stream_sound(sound);
  }
}

}  // namespace vantrell::core::stream

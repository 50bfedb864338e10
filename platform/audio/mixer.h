#pragma once
// Our own small mixer: a list of voices, each a clip and its play position, summed into the
// device's buffer on the audio thread. The list is guarded by a mutex held only to add a
// voice or to render one buffer; rendering allocates nothing.
#include <cstddef>
#include <mutex>
#include <vector>

#include "platform/audio/audio_output.h"

namespace vantrell::platform::audio {

// At most this many clips sound together; a further one replaces the oldest.
inline constexpr std::size_t kDefaultMaxVoices = 16;

class Mixer {
 public:
  explicit Mixer(int channels, std::size_t max_voices = kDefaultMaxVoices);

  int channels() const { return channels_; }
  std::size_t max_voices() const { return max_voices_; }

  // Adds a voice from the clip's first frame. At the cap the oldest voice stops to make room.
  // A clip of another channel count, or an empty one, is ignored (false).
  bool add(SharedPcm pcm);

  // Fills `frames` frames of interleaved output: the sum of every voice, clamped to [-1, 1];
  // silence when nothing plays. Finished voices are removed.
  void render(float* out, std::size_t frames);

  std::size_t active_voices() const;

 private:
  struct Voice {
    SharedPcm pcm;
    std::size_t position = 0;  // in samples
  };

  int channels_;
  std::size_t max_voices_;
  mutable std::mutex mutex_;
  std::vector<Voice> voices_;  // oldest first; capacity reserved up front
};

}  // namespace vantrell::platform::audio

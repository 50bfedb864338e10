#pragma once
// The sound output of the program: one opened device that plays any number of clips at once.
// A clip is handed over already converted to the device's sample rate and channel count;
// the output mixes it with whatever else is playing and returns at once, so no caller waits
// for a clip's length.
#include <cstddef>
#include <expected>
#include <memory>
#include <string>
#include <vector>

namespace vantrell::platform::audio {

struct AudioFormat {
  int sample_rate = 48000;
  int channels = 2;

  friend bool operator==(const AudioFormat&, const AudioFormat&) = default;
};

// Interleaved float samples, nominally in [-1, 1].
struct PcmBuffer {
  AudioFormat format;
  std::vector<float> samples;

  std::size_t frames() const {
    return format.channels > 0 ? samples.size() / static_cast<std::size_t>(format.channels) : 0;
  }
};
using SharedPcm = std::shared_ptr<const PcmBuffer>;

struct AudioError {
  std::string message;
  const std::string& to_string() const { return message; }
};

class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  // The device's sample rate and channel count; every clip played must be in it.
  virtual AudioFormat format() const = 0;
  // Starts `pcm` on the device; returns at once. Fails for a clip in another format.
  virtual std::expected<void, AudioError> play(SharedPcm pcm) = 0;
};

using SharedAudioOutput = std::shared_ptr<AudioOutput>;

}  // namespace vantrell::platform::audio

#pragma once
// An output that plays nothing and records every clip it is given, for tests of the code
// that plays sounds. It can be told to refuse plays.
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/audio_output.h"

namespace vantrell::platform::audio {

class RecordingAudioOutput final : public AudioOutput {
 public:
  explicit RecordingAudioOutput(AudioFormat format = {}) : format_(format) {}

  AudioFormat format() const override { return format_; }
  std::expected<void, AudioError> play(SharedPcm pcm) override;

  // Every clip accepted so far, in order.
  std::vector<SharedPcm> plays() const;
  std::size_t play_count() const;
  // Further plays fail with this text; none accepts them again.
  void fail_with(std::optional<std::string> message);

 private:
  AudioFormat format_;
  mutable std::mutex mutex_;
  std::vector<SharedPcm> plays_;
  std::optional<std::string> failure_;
};

}  // namespace vantrell::platform::audio

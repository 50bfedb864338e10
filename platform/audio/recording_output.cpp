#include "platform/audio/recording_output.h"

#include <utility>

namespace vantrell::platform::audio {

std::expected<void, AudioError> RecordingAudioOutput::play(SharedPcm pcm) {
  std::lock_guard lock(mutex_);
  if (failure_) return std::unexpected(AudioError{*failure_});
  if (!pcm || pcm->format != format_) {
    return std::unexpected(AudioError{"clip does not match the output format"});
  }
  plays_.push_back(std::move(pcm));
  return {};
}

std::vector<SharedPcm> RecordingAudioOutput::plays() const {
  std::lock_guard lock(mutex_);
  return plays_;
}

std::size_t RecordingAudioOutput::play_count() const {
  std::lock_guard lock(mutex_);
  return plays_.size();
}

void RecordingAudioOutput::fail_with(std::optional<std::string> message) {
  std::lock_guard lock(mutex_);
  failure_ = std::move(message);
}

}  // namespace vantrell::platform::audio

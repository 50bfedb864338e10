#include "platform/audio/mixer.h"

#include <algorithm>
#include <utility>

namespace vantrell::platform::audio {

Mixer::Mixer(int channels, std::size_t max_voices)
    : channels_(channels > 0 ? channels : 1), max_voices_(max_voices > 0 ? max_voices : 1) {
  voices_.reserve(max_voices_);
}

bool Mixer::add(SharedPcm pcm) {
  if (!pcm || pcm->format.channels != channels_ || pcm->frames() == 0) return false;
  std::lock_guard lock(mutex_);
  if (voices_.size() >= max_voices_) voices_.erase(voices_.begin());
  voices_.push_back(Voice{std::move(pcm), 0});
  return true;
}

void Mixer::render(float* out, std::size_t frames) {
  const std::size_t n = frames * static_cast<std::size_t>(channels_);
  std::fill(out, out + n, 0.0f);
  {
    std::lock_guard lock(mutex_);
    for (auto& v : voices_) {
      const auto& s = v.pcm->samples;
      const std::size_t take = std::min(n, s.size() - v.position);
      const float* src = s.data() + v.position;
      for (std::size_t i = 0; i < take; ++i) out[i] += src[i];
      v.position += take;
    }
    // The clip cache keeps its own reference, so dropping a voice here frees no samples.
    voices_.erase(
        std::remove_if(voices_.begin(), voices_.end(),
                       [](const Voice& v) { return v.position >= v.pcm->samples.size(); }),
        voices_.end());
  }
  for (std::size_t i = 0; i < n; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

std::size_t Mixer::active_voices() const {
  std::lock_guard lock(mutex_);
  return voices_.size();
}

}  // namespace vantrell::platform::audio

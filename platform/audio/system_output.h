#pragma once
// The system's sound device through SDL2: our mixer runs in SDL's audio callback (the audio
// output thread). The device is opened at the rate and channel count it prefers; SDL converts
// the sample format. SDL_AUDIODRIVER picks the driver ("dummy" in tests).
#include <cstddef>
#include <expected>
#include <memory>
#include <string>

#include "platform/audio/audio_output.h"
#include "platform/audio/mixer.h"

namespace vantrell::platform::audio {

struct SystemAudioOptions {
  AudioFormat wanted{48000, 2};  // the device may choose another rate and channel count
  int buffer_frames = 1024;
  std::size_t max_voices = kDefaultMaxVoices;
};

class SystemAudioOutput final : public AudioOutput {
 public:
  // Opens the default output device, else the first other output device that opens. The
  // audio subsystem is initialised on first success and stays up for the process.
  static std::expected<std::shared_ptr<SystemAudioOutput>, AudioError> open(
      const SystemAudioOptions& options = {});

  ~SystemAudioOutput() override;
  SystemAudioOutput(const SystemAudioOutput&) = delete;
  SystemAudioOutput& operator=(const SystemAudioOutput&) = delete;

  AudioFormat format() const override;
  std::expected<void, AudioError> play(SharedPcm pcm) override;

  std::size_t active_voices() const;
  // The name of the device opened; empty for the default device.
  const std::string& device_name() const;

  struct Impl;

 private:
  explicit SystemAudioOutput(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace vantrell::platform::audio

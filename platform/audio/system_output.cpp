#include "platform/audio/system_output.h"

#include <SDL.h>

#include <mutex>
#include <utility>

namespace vantrell::platform::audio {

namespace {

// The audio subsystem is initialised once per process; a failed attempt (no driver) is
// tried again by the next open.
std::expected<void, AudioError> init_audio_subsystem() {
  static std::mutex mutex;
  static bool done = false;
  std::lock_guard lock(mutex);
  if (done) return {};
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    return std::unexpected(
        AudioError{std::string("audio initialisation failed: ") + SDL_GetError()});
  }
  done = true;
  return {};
}

}  // namespace

struct SystemAudioOutput::Impl {
  SDL_AudioDeviceID device = 0;
  AudioFormat format;
  std::string device_name;
  std::unique_ptr<Mixer> mixer;

  ~Impl() {
    // Closing waits for a running callback, so the mixer outlives every render.
    if (device != 0) SDL_CloseAudioDevice(device);
  }
};

namespace {

void audio_callback(void* userdata, Uint8* stream, int len) {
  auto* impl = static_cast<SystemAudioOutput::Impl*>(userdata);
  const auto frame_bytes = sizeof(float) * static_cast<std::size_t>(impl->mixer->channels());
  impl->mixer->render(reinterpret_cast<float*>(stream),
                      static_cast<std::size_t>(len) / frame_bytes);
}

// One attempt on one device (nullptr: the default one).
std::unique_ptr<SystemAudioOutput::Impl> try_open(const char* name, const SystemAudioOptions& o,
                                                  std::string& error) {
  auto impl = std::make_unique<SystemAudioOutput::Impl>();
  SDL_AudioSpec want{};
  want.freq = o.wanted.sample_rate;
  want.format = AUDIO_F32SYS;
  want.channels = static_cast<Uint8>(o.wanted.channels);
  want.samples = static_cast<Uint16>(o.buffer_frames);
  want.callback = audio_callback;
  want.userdata = impl.get();
  SDL_AudioSpec have{};
  // Any rate, channel count and buffer size the device prefers; SDL converts our floats to
  // its sample format.
  const int allowed = SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE |
                      SDL_AUDIO_ALLOW_SAMPLES_CHANGE;
  const SDL_AudioDeviceID dev = SDL_OpenAudioDevice(name, 0, &want, &have, allowed);
  if (dev == 0) {
    error = SDL_GetError();
    return nullptr;
  }
  impl->device = dev;
  if (have.channels == 0 || have.freq <= 0) {
    error = "the device reported no channels";
    return nullptr;
  }
  impl->format = AudioFormat{have.freq, have.channels};
  impl->device_name = name ? name : "";
  // The callback runs only once the device is unpaused, so the mixer made for the device's
  // channel count is in place before the first render.
  impl->mixer = std::make_unique<Mixer>(have.channels, o.max_voices);
  SDL_PauseAudioDevice(dev, 0);
  return impl;
}

}  // namespace

SystemAudioOutput::SystemAudioOutput(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
SystemAudioOutput::~SystemAudioOutput() = default;

std::expected<std::shared_ptr<SystemAudioOutput>, AudioError> SystemAudioOutput::open(
    const SystemAudioOptions& options) {
  if (auto r = init_audio_subsystem(); !r) return std::unexpected(r.error());
  std::string default_error;
  if (auto impl = try_open(nullptr, options, default_error)) {
    return std::shared_ptr<SystemAudioOutput>(new SystemAudioOutput(std::move(impl)));
  }
  const int n = SDL_GetNumAudioDevices(0);
  for (int i = 0; i < n; ++i) {
    const char* name = SDL_GetAudioDeviceName(i, 0);
    if (name == nullptr) continue;
    std::string ignored;
    std::string copy = name;  // the name's storage may change on the next enumeration
    if (auto impl = try_open(copy.c_str(), options, ignored)) {
      return std::shared_ptr<SystemAudioOutput>(new SystemAudioOutput(std::move(impl)));
    }
  }
  return std::unexpected(AudioError{"no audio output device could be opened: " + default_error});
}

AudioFormat SystemAudioOutput::format() const {
  return impl_->format;
}

std::expected<void, AudioError> SystemAudioOutput::play(SharedPcm pcm) {
  if (!pcm || pcm->format != impl_->format) {
    return std::unexpected(AudioError{"clip does not match the output format"});
  }
  impl_->mixer->add(std::move(pcm));
  return {};
}

std::size_t SystemAudioOutput::active_voices() const {
  return impl_->mixer->active_voices();
}

const std::string& SystemAudioOutput::device_name() const {
  return impl_->device_name;
}

}  // namespace vantrell::platform::audio

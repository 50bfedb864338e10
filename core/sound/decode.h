#pragma once
// Decoding a sound file from memory into samples for the output, with FFmpeg. Only these
// containers and codecs are accepted, recognised by content, never by name:
//   WAV (integer and float PCM), MP3, Ogg (Vorbis or FLAC), FLAC, MPEG-4 audio (.m4a) and
//   raw ADTS AAC.
// Files above kMaxSoundFileBytes are refused before any parsing; a decoded sound is cut at
// kMaxSoundSeconds, so a small file cannot expand without bound. The demuxer may open no
// other file or URL.
#include <cstddef>
#include <expected>
#include <span>
#include <string>

#include "platform/audio/audio_output.h"

namespace vantrell::core::sound {

inline constexpr std::size_t kMaxSoundFileBytes = 4 * 1024 * 1024;
inline constexpr int kMaxSoundSeconds = 30;

struct SoundError {
  std::string message;
  const std::string& to_string() const { return message; }
};

// The sound as interleaved floats at `target`'s rate and channel count.
std::expected<platform::audio::SharedPcm, SoundError> decode_sound(
    std::span<const std::byte> bytes, const platform::audio::AudioFormat& target);

}  // namespace vantrell::core::sound

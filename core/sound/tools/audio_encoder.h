#pragma once
// Encodes float samples into an audio file in memory with FFmpeg's encoders and muxers. Used
// by the tool that makes the built-in clips and by the tests, which need every accepted
// format as bytes; the program itself only decodes.
#include <cstddef>
#include <expected>
#include <string>
#include <vector>

namespace vantrell::core::sound::tools {

struct EncodeSpec {
  std::string muxer;    // "wav", "mp3", "ogg", "flac", "ipod" (m4a), "adts" (raw AAC), ...
  std::string encoder;  // "pcm_s16le", "libmp3lame", "libvorbis", "flac", "aac", ...
  int sample_rate = 44100;
  int channels = 1;
  long bit_rate = 0;  // 0: the encoder's default
};

// `samples` are interleaved floats in [-1, 1] with `spec.channels` channels. The output is
// bit-exact (no encoder version text) and MP3 files carry no tags.
std::expected<std::vector<std::byte>, std::string> encode_audio(const std::vector<float>& samples,
                                                                const EncodeSpec& spec);

}  // namespace vantrell::core::sound::tools

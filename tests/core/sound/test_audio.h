#pragma once
// Sound bytes for the tests: a tone encoded with FFmpeg's encoders in a given format.
#include <cmath>
#include <cstddef>
#include <numbers>
#include <string>
#include <vector>

#include "core/sound/tools/audio_encoder.h"

namespace vantrell::core::sound::testing {

inline std::vector<float> tone(int rate, int channels, double seconds, double hz = 440.0) {
  const auto frames = static_cast<std::size_t>(seconds * rate);
  std::vector<float> out;
  out.reserve(frames * static_cast<std::size_t>(channels));
  for (std::size_t i = 0; i < frames; ++i) {
    const auto v = static_cast<float>(0.5 * std::sin(2 * std::numbers::pi * hz * i / rate));
    for (int c = 0; c < channels; ++c) out.push_back(v);
  }
  return out;
}

inline std::vector<std::byte> encoded(const tools::EncodeSpec& spec, double seconds = 0.5) {
  auto bytes = tools::encode_audio(tone(spec.sample_rate, spec.channels, seconds), spec);
  if (!bytes) throw std::runtime_error(spec.muxer + "/" + spec.encoder + ": " + bytes.error());
  return std::move(*bytes);
}

inline std::vector<std::byte> text_bytes(std::string_view text) {
  std::vector<std::byte> out(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) out[i] = static_cast<std::byte>(text[i]);
  return out;
}

}  // namespace vantrell::core::sound::testing

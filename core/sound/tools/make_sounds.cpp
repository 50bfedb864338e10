// Makes the built-in sound clips: short tones of our own (sine notes and chirps with soft
// envelopes), encoded in each clip's format, written into the folder given as the argument.
//
//   vantrell_make_sounds resources/sounds/builtin
//
// The output is deterministic; run it again only when a clip's design changes.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "core/sound/tools/audio_encoder.h"

namespace {

using vantrell::core::sound::tools::encode_audio;
using vantrell::core::sound::tools::EncodeSpec;

struct Note {
  double start;     // seconds
  double duration;  // seconds
  double from_hz;
  double to_hz;  // a chirp when it differs
  double gain = 1.0;
  int harmonics = 1;  // odd harmonics added at falling strength (a softer square)
};

struct ClipDesign {
  const char* file;
  EncodeSpec spec;
  double seconds;
  std::vector<Note> notes;
};

// Mono samples of the notes: each with a 6 ms attack and an exponential fade to its end.
std::vector<float> synthesize(const ClipDesign& d) {
  const int rate = d.spec.sample_rate;
  const auto frames = static_cast<std::size_t>(std::llround(d.seconds * rate));
  std::vector<double> mix(frames, 0.0);
  for (const Note& n : d.notes) {
    const auto first = static_cast<std::size_t>(n.start * rate);
    const auto count = static_cast<std::size_t>(n.duration * rate);
    double phase = 0.0;
    for (std::size_t i = 0; i < count && first + i < frames; ++i) {
      const double t = static_cast<double>(i) / rate;
      const double f = n.from_hz + (n.to_hz - n.from_hz) * (t / n.duration);
      phase += 2.0 * std::numbers::pi * f / rate;
      double v = 0.0;
      for (int h = 1; h <= 2 * n.harmonics - 1; h += 2) v += std::sin(phase * h) / h;
      const double attack = std::min(1.0, t / 0.006);
      const double release = std::min(1.0, (n.duration - t) / 0.012);
      const double decay = std::exp(-3.0 * t / n.duration);
      mix[first + i] += n.gain * v * attack * release * decay;
    }
  }
  double peak = 1e-9;
  for (double v : mix) peak = std::max(peak, std::abs(v));
  std::vector<float> out;
  out.reserve(frames * static_cast<std::size_t>(d.spec.channels));
  for (double v : mix) {
    for (int c = 0; c < d.spec.channels; ++c) out.push_back(static_cast<float>(0.7 * v / peak));
  }
  return out;
}

EncodeSpec wav(int rate) {
  return {"wav", "pcm_s16le", rate, 1, 0};
}
EncodeSpec mp3(int rate, long kbps = 256) {
  return {"mp3", "libmp3lame", rate, 2, kbps * 1000};
}

std::vector<ClipDesign> designs() {
  std::vector<ClipDesign> v;
  v.push_back(
      {"OrderFilled.wav", wav(44100), 0.22, {{0.0, 0.09, 1320, 1320}, {0.1, 0.12, 1760, 1760}}});
  v.push_back(
      {"OrderPlaced.mp3", mp3(48000), 1.06, {{0.0, 1.06, 880, 880}, {0.0, 1.06, 1320, 1320, 0.4}}});
  v.push_back(
      {"OrderCanceled.mp3", mp3(44100), 1.07, {{0.0, 0.45, 660, 660}, {0.4, 0.67, 440, 440}}});
  v.push_back({"PriceLevelAlert.mp3",
               mp3(44100),
               2.06,
               {{0.0, 0.7, 784, 784}, {0.25, 0.7, 988, 988}, {0.5, 1.56, 1175, 1175}}});
  v.push_back({"LargeTradeAlert.wav", wav(44100), 0.18, {{0.0, 0.18, 400, 250, 1.0, 2}}});
  v.push_back(
      {"SpreadJumpAlert.mp3", mp3(44100), 2.12, {{0.0, 0.9, 500, 1500}, {1.0, 1.12, 500, 1500}}});
  v.push_back({"OrderPlacedByType.mp3",
               mp3(48000),
               1.13,
               {{0.0, 1.13, 1046, 1046}, {0.0, 0.6, 1568, 1568, 0.5}}});
  v.push_back(
      {"ConditionalFilled.mp3", mp3(48000), 1.13, {{0.0, 0.4, 698, 698}, {0.35, 0.78, 932, 932}}});
  v.push_back({"LargeBookVolume.mp3",
               mp3(48000),
               1.15,
               {{0.0, 0.3, 330, 330, 1.0, 2},
                {0.4, 0.3, 330, 330, 1.0, 2},
                {0.8, 0.35, 330, 330, 1.0, 2}}});
  // MPEG-2 Layer III: 24 kHz allows at most 160 kbit/s.
  v.push_back({"OrderRejected.mp3", mp3(24000, 160), 0.74, {{0.0, 0.74, 220, 200, 1.0, 4}}});
  v.push_back({"CancelFailed.mp3",
               mp3(44100),
               0.50,
               {{0.0, 0.22, 311, 311, 1.0, 2}, {0.24, 0.26, 233, 233, 1.0, 2}}});
  v.push_back({"WsDisconnected.mp3", mp3(44100), 1.07, {{0.0, 1.07, 880, 330}}});
  v.push_back({"WsReconnected.mp3",
               mp3(44100),
               2.46,
               {{0.0, 0.5, 523, 523},
                {0.4, 0.5, 659, 659},
                {0.8, 0.5, 784, 784},
                {1.2, 1.26, 1046, 1046}}});
  ClipDesign alarm{"Alarm.mp3", mp3(48000), 5.18, {}};
  for (int i = 0; i < 10; ++i) {
    const double at = i * 0.5;
    alarm.notes.push_back({at, 0.1, 1000, 1000});
    alarm.notes.push_back({at + 0.15, 0.1, 1000, 1000});
  }
  v.push_back(alarm);
  return v;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::filesystem::create_directories(dir);
  for (const ClipDesign& d : designs()) {
    auto bytes = encode_audio(synthesize(d), d.spec);
    if (!bytes) {
      std::fprintf(stderr, "%s: %s\n", d.file, bytes.error().c_str());
      return 1;
    }
    std::ofstream out(dir / d.file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes->data()),
              static_cast<std::streamsize>(bytes->size()));
    if (!out) {
      std::fprintf(stderr, "%s: write failed\n", d.file);
      return 1;
    }
    std::printf("%s %zu bytes\n", d.file, bytes->size());
  }
  return 0;
}

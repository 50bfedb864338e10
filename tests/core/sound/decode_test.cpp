#include "core/sound/decode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "test_audio.h"
#include "tests/support/param_name.h"

namespace vantrell::core::sound {
namespace {

using platform::audio::AudioFormat;
using testing::encoded;
using testing::text_bytes;
using tools::EncodeSpec;

float peak(const platform::audio::PcmBuffer& pcm) {
  float p = 0;
  for (float s : pcm.samples) p = std::max(p, std::abs(s));
  return p;
}

struct FormatCase {
  const char* name;
  EncodeSpec spec;
  // Printed by its name, never as bytes (pointers differ from run to run).
  friend void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }
};

class SoundDecodeAccepted : public ::testing::TestWithParam<FormatCase> {};

// Every accepted container and codec decodes, converted to the output's rate and channels,
// with about the encoded length (encoders add a few milliseconds of delay and padding).
TEST_P(SoundDecodeAccepted, DecodesToTheOutputFormat) {
  const auto bytes = encoded(GetParam().spec, 0.5);
  const AudioFormat target{48000, 2};
  auto pcm = decode_sound(bytes, target);
  ASSERT_TRUE(pcm) << pcm.error().message;
  EXPECT_EQ((*pcm)->format, target);
  EXPECT_EQ((*pcm)->samples.size() % 2, 0u);
  EXPECT_NEAR(static_cast<double>((*pcm)->frames()) / 48000.0, 0.5, 0.08);
  EXPECT_GT(peak(**pcm), 0.3f);
  EXPECT_LE(peak(**pcm), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, SoundDecodeAccepted,
    ::testing::Values(FormatCase{"wav_s16", {"wav", "pcm_s16le", 44100, 1}},
                      FormatCase{"wav_f32", {"wav", "pcm_f32le", 22050, 2}},
                      FormatCase{"wav_u8", {"wav", "pcm_u8", 8000, 1}},
                      FormatCase{"mp3", {"mp3", "libmp3lame", 44100, 2, 128000}},
                      FormatCase{"ogg_vorbis", {"ogg", "libvorbis", 44100, 2}},
                      FormatCase{"flac", {"flac", "flac", 48000, 1}},
                      FormatCase{"ogg_flac", {"ogg", "flac", 44100, 1}},
                      FormatCase{"m4a_aac", {"ipod", "aac", 44100, 2, 128000}},
                      FormatCase{"adts_aac", {"adts", "aac", 48000, 1, 96000}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SoundDecode, RefusesOtherContainersAndCodecs) {
  const AudioFormat target{48000, 2};
  struct Refused {
    const char* name;
    std::vector<std::byte> bytes;
    const char* text;
  };
  const std::vector<Refused> cases{
      {"au container", encoded({"au", "pcm_s16be", 8000, 1}),
       "not a sound file in an accepted format"},
      {"matroska container", encoded({"matroska", "libvorbis", 44100, 1}),
       "not a sound file in an accepted format"},
      {"opus in ogg", encoded({"ogg", "libopus", 48000, 1}),
       "the file has no audio track in an accepted codec"},
      {"alaw in wav", encoded({"wav", "pcm_alaw", 8000, 1}),
       "the file has no audio track in an accepted codec"},
      {"text", text_bytes("this is not audio at all, only a text file\n"),
       "not a sound file in an accepted format"},
      {"empty", {}, "the sound file is empty"},
  };
  for (const auto& c : cases) {
    auto pcm = decode_sound(c.bytes, target);
    ASSERT_FALSE(pcm) << c.name;
    EXPECT_TRUE(pcm.error().message.starts_with(c.text)) << c.name << ": " << pcm.error().message;
  }
}

TEST(SoundDecode, RefusesAnOversizedFileBeforeParsing) {
  std::vector<std::byte> big = encoded({"wav", "pcm_s16le", 8000, 1}, 0.1);
  big.resize(kMaxSoundFileBytes + 1);
  auto pcm = decode_sound(big, {48000, 2});
  ASSERT_FALSE(pcm);
  EXPECT_EQ(pcm.error().message, "the sound file is too large (4194305 bytes, at most 4194304)");
}

TEST(SoundDecode, CutsALongSoundAtTheCap) {
  // 31 s of 8 kHz mono FLAC is small on disk but longer than a sound may play.
  const auto bytes = encoded({"flac", "flac", 8000, 1}, kMaxSoundSeconds + 1.0);
  ASSERT_LT(bytes.size(), kMaxSoundFileBytes);
  auto pcm = decode_sound(bytes, {16000, 1});
  ASSERT_TRUE(pcm) << pcm.error().message;
  EXPECT_EQ((*pcm)->frames(), static_cast<std::size_t>(kMaxSoundSeconds) * 16000u);
}

TEST(SoundDecode, ATruncatedFileDecodesWhatItHolds) {
  auto bytes = encoded({"mp3", "libmp3lame", 44100, 1, 128000}, 1.0);
  bytes.resize(bytes.size() / 2);
  auto pcm = decode_sound(bytes, {44100, 1});
  ASSERT_TRUE(pcm) << pcm.error().message;
  EXPECT_NEAR(static_cast<double>((*pcm)->frames()) / 44100.0, 0.5, 0.1);
}

// Every parameterised case prints its parameter readably, so its name is the same on every run.
TEST(ParamNames, EveryParameterPrintsReadably) {
  EXPECT_EQ(vantrell::test::params_printed_as_bytes(), std::vector<std::string>{});
}

}  // namespace
}  // namespace vantrell::core::sound

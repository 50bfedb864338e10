#include "platform/audio/mixer.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/audio/recording_output.h"

namespace vantrell::platform::audio {
namespace {

SharedPcm clip(std::vector<float> samples, int channels = 1, int rate = 48000) {
  return std::make_shared<const PcmBuffer>(PcmBuffer{{rate, channels}, std::move(samples)});
}

std::vector<float> render(Mixer& m, std::size_t frames) {
  std::vector<float> out(frames * static_cast<std::size_t>(m.channels()), 99.0f);
  m.render(out.data(), frames);
  return out;
}

TEST(AudioMixer, SilenceWhenNothingPlays) {
  Mixer m(2);
  EXPECT_EQ(render(m, 3), std::vector<float>(6, 0.0f));
}

TEST(AudioMixer, SumsVoicesAndClampsTheSum) {
  Mixer m(1);
  ASSERT_TRUE(m.add(clip({0.5f, 0.75f, -0.75f, 0.25f})));
  ASSERT_TRUE(m.add(clip({0.25f, 0.5f, -0.5f})));
  // 0.75, 1.25 -> 1, -1.25 -> -1, 0.25 (the second voice has ended), then silence.
  EXPECT_EQ(render(m, 5), (std::vector<float>{0.75f, 1.0f, -1.0f, 0.25f, 0.0f}));
  EXPECT_EQ(m.active_voices(), 0u);
}

TEST(AudioMixer, VoicesContinueAcrossBuffers) {
  Mixer m(2);
  ASSERT_TRUE(m.add(clip({0.1f, -0.1f, 0.2f, -0.2f, 0.3f, -0.3f}, 2)));
  EXPECT_EQ(render(m, 2), (std::vector<float>{0.1f, -0.1f, 0.2f, -0.2f}));
  EXPECT_EQ(m.active_voices(), 1u);
  EXPECT_EQ(render(m, 2), (std::vector<float>{0.3f, -0.3f, 0.0f, 0.0f}));
  EXPECT_EQ(m.active_voices(), 0u);
}

TEST(AudioMixer, AtTheCapTheOldestVoiceMakesRoom) {
  Mixer m(1, 2);
  ASSERT_TRUE(m.add(clip({0.001f, 0.001f})));
  ASSERT_TRUE(m.add(clip({0.01f, 0.01f})));
  ASSERT_TRUE(m.add(clip({0.1f, 0.1f})));
  EXPECT_EQ(m.active_voices(), 2u);
  auto out = render(m, 1);
  EXPECT_FLOAT_EQ(out[0], 0.11f);  // the first voice is gone
}

TEST(AudioMixer, RefusesClipsOfAnotherLayoutOrEmpty) {
  Mixer m(2);
  EXPECT_FALSE(m.add(clip({0.1f, 0.2f}, 1)));
  EXPECT_FALSE(m.add(clip({}, 2)));
  EXPECT_FALSE(m.add(nullptr));
  EXPECT_EQ(m.active_voices(), 0u);
}

TEST(RecordingAudioOutput, RecordsPlaysAndFailsOnRequest) {
  RecordingAudioOutput out({44100, 2});
  auto a = clip({0.1f, 0.1f}, 2, 44100);
  ASSERT_TRUE(out.play(a));
  EXPECT_FALSE(out.play(clip({0.1f}, 1, 44100)));  // another layout
  out.fail_with("device lost");
  auto r = out.play(a);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().message, "device lost");
  ASSERT_EQ(out.play_count(), 1u);
  EXPECT_EQ(out.plays()[0], a);
}

}  // namespace
}  // namespace vantrell::platform::audio

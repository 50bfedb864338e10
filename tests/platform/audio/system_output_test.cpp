#include "platform/audio/system_output.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace vantrell::platform::audio {
namespace {

// These run on SDL's dummy driver, which consumes samples in real time without a sound card.
void use_dummy_driver() {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
}

TEST(SystemAudioOutput, OpensTheDummyDeviceAndPlaysClipsToTheEnd) {
  use_dummy_driver();
  auto out = SystemAudioOutput::open({.wanted = {44100, 2}, .buffer_frames = 256});
  ASSERT_TRUE(out) << out.error().message;
  const AudioFormat f = (*out)->format();
  EXPECT_GT(f.sample_rate, 0);
  EXPECT_GT(f.channels, 0);

  // 20 ms of a quiet tone, twice at once: both voices play, then end.
  PcmBuffer pcm{
      f, std::vector<float>(static_cast<std::size_t>(f.sample_rate / 50 * f.channels), 0.1f)};
  auto shared = std::make_shared<const PcmBuffer>(std::move(pcm));
  ASSERT_TRUE((*out)->play(shared));
  ASSERT_TRUE((*out)->play(shared));
  EXPECT_LE((*out)->active_voices(), 2u);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while ((*out)->active_voices() > 0 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ((*out)->active_voices(), 0u);
}

TEST(SystemAudioOutput, RefusesAClipInAnotherFormat) {
  use_dummy_driver();
  auto out = SystemAudioOutput::open();
  ASSERT_TRUE(out) << out.error().message;
  AudioFormat other = (*out)->format();
  other.sample_rate += 1;
  auto pcm = std::make_shared<const PcmBuffer>(PcmBuffer{other, std::vector<float>(8, 0.0f)});
  EXPECT_FALSE((*out)->play(pcm));
}

TEST(SystemAudioOutput, AnUnknownDriverFailsWithItsText) {
  // Runs in a fresh process of its own, whose audio subsystem is not yet initialised.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
        auto out = SystemAudioOutput::open();
        std::exit(!out && !out.error().message.empty() ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace vantrell::platform::audio

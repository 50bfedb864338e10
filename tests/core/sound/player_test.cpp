#include "core/sound/player.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "base/async/async.h"
#include "base/async/runtime.h"
#include "base/log/capture.h"
#include "platform/audio/recording_output.h"
#include "platform/audio/system_output.h"
#include "test_audio.h"

namespace vantrell::core::sound {
namespace {

using log::LogCapture;
using platform::audio::AudioError;
using platform::audio::AudioFormat;
using platform::audio::RecordingAudioOutput;
using platform::audio::SharedAudioOutput;

// A player whose jobs run in place on a recording output; installed process-wide for the
// test and the defaults of the settings restored after it.
class SoundPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    output_ = std::make_shared<RecordingAudioOutput>(AudioFormat{44100, 2});
    player_ = std::make_shared<SoundPlayer>(
        [this]() -> std::expected<SharedAudioOutput, AudioError> {
          ++opens_;
          if (open_error_) return std::unexpected(AudioError{*open_error_});
          return SharedAudioOutput(output_);
        },
        [](std::function<void()> job) { job(); });
    previous_ = set_sound_player(player_);
    replace_sound_settings(SoundsConfig{});
  }
  void TearDown() override {
    set_sound_player(previous_);
    replace_sound_settings(SoundsConfig{});
  }

  // The clips played, by their origin.
  std::size_t plays() const { return output_->play_count(); }

  std::shared_ptr<RecordingAudioOutput> output_;
  std::shared_ptr<SoundPlayer> player_;
  std::shared_ptr<SoundPlayer> previous_;
  int opens_ = 0;
  std::optional<std::string> open_error_;
};

TEST_F(SoundPlayerTest, DefaultsPlayTheUsualKindsAndKeepTheAlertKindsSilent) {
  for (std::size_t i = 0; i < kSoundKindCount; ++i) {
    const auto kind = static_cast<SoundKind>(i);
    const std::size_t before = plays();
    play_sound_by_index(i);
    const bool silent_by_default =
        kind == SoundKind::PriceLevelAlert || kind == SoundKind::LargeTradeAlert ||
        kind == SoundKind::SpreadJumpAlert || kind == SoundKind::LargeBookVolume ||
        kind == SoundKind::LargeVolume1 || kind == SoundKind::LargeVolume2;
    EXPECT_EQ(plays() - before, silent_by_default ? 0u : 1u) << sound_kind_name(kind);
  }
  play_sound_by_index(22);  // no such kind
  EXPECT_EQ(plays(), 16u);
  EXPECT_EQ(opens_, 1);  // the output opens once and is kept
  // The clip arrives in the output's format, decoded from the built-in bytes.
  EXPECT_EQ(output_->plays()[0]->format, (AudioFormat{44100, 2}));
  EXPECT_NEAR(static_cast<double>(output_->plays()[0]->frames()) / 44100, 0.22, 0.02);
}

TEST_F(SoundPlayerTest, TheMasterSwitchAndEachKindsFlagDecide) {
  SoundsConfig c;
  c.enabled = false;
  c.alarm.enabled = true;
  replace_sound_settings(c);
  play_sound(SoundKind::Alarm);
  EXPECT_EQ(plays(), 0u);

  c.enabled = true;
  c.alarm.enabled = false;
  c.price_level_alert.enabled = true;
  replace_sound_settings(c);
  play_sound(SoundKind::Alarm);
  EXPECT_EQ(plays(), 0u);
  play_sound(SoundKind::PriceLevelAlert);
  EXPECT_EQ(plays(), 1u);

  // The preview ignores the settings.
  preview_sound(SoundKind::Alarm);
  EXPECT_EQ(plays(), 2u);
}

TEST_F(SoundPlayerTest, AFailedOpenIsLoggedAndTheNextPlayTriesAgain) {
  open_error_ = "no audio device";
  LogCapture logs;
  play_sound(SoundKind::OrderFilled);
  EXPECT_EQ(plays(), 0u);
  ASSERT_TRUE(logs.contains(LogLevel::Error, "Failed to play sound: no audio device"));
  EXPECT_EQ(logs.find("Failed to play sound: no audio device")->target, kLogTarget);
  EXPECT_FALSE(player_->output());

  open_error_.reset();
  play_sound(SoundKind::OrderFilled);
  EXPECT_EQ(opens_, 2);
  EXPECT_EQ(plays(), 1u);
}

TEST_F(SoundPlayerTest, AClipThatDoesNotDecodeFailsOnEveryPlay) {
  auto bad = SoundClip::from_file("/nowhere/Alarm.mp3", testing::text_bytes("text"));
  LogCapture logs;
  player_->spawn(bad);
  player_->spawn(bad);
  EXPECT_EQ(plays(), 0u);
  int failures = 0;
  for (const auto& e : logs.events()) {
    if (e.level == LogLevel::Error &&
        e.message.starts_with("Failed to play sound: not a sound file"))
      ++failures;
  }
  EXPECT_EQ(failures, 2);
}

TEST_F(SoundPlayerTest, AnOutputThatRefusesThePlayIsLogged) {
  output_->fail_with("device lost");
  LogCapture logs;
  play_sound(SoundKind::OrderFilled);
  EXPECT_TRUE(logs.contains(LogLevel::Error, "Failed to play sound: device lost"));
}

TEST(OrderPlacedSound, TheTypesOwnSoundThenTheGeneralOne) {
  SoundsConfig c;
  const auto market = std::optional<SoundKind>(SoundKind::OrderPlacedMarket);
  EXPECT_EQ(order_placed_sound(c, market), SoundKind::OrderPlacedMarket);
  c.order_placed_market.enabled = false;
  EXPECT_EQ(order_placed_sound(c, market), SoundKind::OrderPlaced);
  EXPECT_EQ(order_placed_sound(c, std::nullopt), SoundKind::OrderPlaced);
  c.order_placed.enabled = false;
  EXPECT_EQ(order_placed_sound(c, market), std::nullopt);
  c = SoundsConfig{};
  c.enabled = false;
  EXPECT_EQ(order_placed_sound(c, market), std::nullopt);
  EXPECT_EQ(order_placed_sound(c, std::nullopt), std::nullopt);
}

// The system player on SDL's dummy driver and a runtime of our own: the job ends as soon as
// the clip is handed to the mixer, while the clip goes on sounding.
TEST(SystemSoundPlayer, PlaysOnTheBlockingPoolWithoutWaitingForTheClip) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  Runtime rt(RuntimeOptions{.worker_threads = 1, .blocking_threads = 1});
  auto player = make_system_sound_player();
  LogCapture logs("trace", LogCapture::Scope::Process);
  const auto alarm = SoundClip::builtin(BuiltinClip::Alarm);  // 5.18 s
  auto done = block_on(rt, spawn_blocking(rt, [&] {
                         player->play_now(alarm);
                         return true;
                       }));
  ASSERT_TRUE(done);
  auto out = std::dynamic_pointer_cast<platform::audio::SystemAudioOutput>(player->output());
  ASSERT_TRUE(out);
  EXPECT_EQ(out->active_voices(), 1u);  // still sounding after the job returned
  for (const auto& m : logs.messages()) EXPECT_FALSE(m.starts_with("Failed to play sound")) << m;

  // From a pool thread, spawn() posts a job of its own (the only pool thread is busy with
  // this one, so the play can only happen after it returns).
  ASSERT_TRUE(block_on(rt, spawn_blocking(rt, [&] {
                         player->spawn(alarm);
                         return out->active_voices();
                       })) == 1u);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (out->active_voices() < 2 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_EQ(out->active_voices(), 2u);
  rt.shutdown();
}

}  // namespace
}  // namespace vantrell::core::sound

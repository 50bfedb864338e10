#pragma once
// Small helpers of the alert tests: decimals from text, a temporary data folder, and a sound
// player that records what plays.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "base/decimal/decimal.h"
#include "core/sound/player.h"
#include "core/sound/sound_settings.h"
#include "platform/audio/recording_output.h"

namespace vantrell::core::alerts::testing {

namespace fs = std::filesystem;

inline Decimal dec(std::string_view text) {
  return Decimal::from_str(text).value();
}

inline std::string read_text(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void write_text(const fs::path& p, std::string_view text) {
  fs::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << text;
}

// VANTRELL_DATA_DIR pointed at a fresh folder for the test.
class ScopedDataDir {
 public:
  ScopedDataDir() {
    std::string tmpl = (fs::temp_directory_path() / "vantrell-alerts-XXXXXX").string();
    path_ = ::mkdtemp(tmpl.data());
    ::setenv("VANTRELL_DATA_DIR", path_.c_str(), 1);
  }
  ~ScopedDataDir() {
    ::unsetenv("VANTRELL_DATA_DIR");
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// Installs a player whose jobs run in place on a recording output, and restores the default
// sound settings around the test.
class RecordedSounds {
 public:
  RecordedSounds() {
    output_ = std::make_shared<platform::audio::RecordingAudioOutput>();
    auto out = output_;
    previous_ = sound::set_sound_player(std::make_shared<sound::SoundPlayer>(
        [out]() -> std::expected<platform::audio::SharedAudioOutput, platform::audio::AudioError> {
          return platform::audio::SharedAudioOutput(out);
        },
        [](std::function<void()> job) { job(); }));
    sound::replace_sound_settings(sound::SoundsConfig{});
  }
  ~RecordedSounds() {
    sound::set_sound_player(previous_);
    sound::replace_sound_settings(sound::SoundsConfig{});
  }
  std::size_t plays() const { return output_->play_count(); }
  const platform::audio::RecordingAudioOutput& output() const { return *output_; }

 private:
  std::shared_ptr<platform::audio::RecordingAudioOutput> output_;
  std::shared_ptr<sound::SoundPlayer> previous_;
};

}  // namespace vantrell::core::alerts::testing

#include "core/sound/library.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "base/log/capture.h"
#include "core/sound/builtin_clips.h"
#include "test_audio.h"

namespace vantrell::core::sound {
namespace {

namespace fs = std::filesystem;
using log::LogCapture;
using testing::encoded;

class TempDir {
 public:
  TempDir() {
    char tmpl[] = "/tmp/vantrell-sound-XXXXXX";
    path_ = mkdtemp(tmpl);
  }
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

void write_file(const fs::path& p, const std::vector<std::byte>& bytes) {
  fs::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::byte> wav() {
  return encoded({"wav", "pcm_s16le", 8000, 1}, 0.05);
}

class SoundLibraryFolders : public ::testing::Test {
 protected:
  TempDir tmp_;
  fs::path first_ = tmp_.path() / "resources" / "sounds";
  fs::path second_ = tmp_.path() / "data" / "sounds";

  SoundLibrary build() {
    std::vector<fs::path> folders{first_, second_};
    return build_sound_library(folders);
  }
};

TEST(SoundLibrary, WithoutFoldersEveryKindHasItsBuiltInClipAndNothingIsLogged) {
  LogCapture logs;
  const SoundLibrary lib = build_sound_library({});
  for (std::size_t i = 0; i < kSoundKindCount; ++i) {
    const auto kind = static_cast<SoundKind>(i);
    ASSERT_TRUE(lib.clip(kind)) << sound_kind_name(kind);
    EXPECT_TRUE(lib.clip(kind)->is_builtin());
    EXPECT_EQ(lib.clip(kind), SoundClip::builtin(builtin_clip_of(kind)));
  }
  // Shared clips are one object, so they are decoded once.
  EXPECT_EQ(lib.clip(SoundKind::OrderPlacedLimit), lib.clip(SoundKind::OrderPlacedTrailing));
  EXPECT_EQ(lib.clip(SoundKind::LargeVolume1), lib.clip(SoundKind::LargeBookVolume));
  EXPECT_EQ(lib.clip(SoundKind::AuthFailed), lib.clip(SoundKind::OrderRejected));
  EXPECT_EQ(lib.clip(SoundKind::SignalLevel), lib.clip(SoundKind::PriceLevelAlert));
  EXPECT_NE(lib.clip(SoundKind::ConditionalFilled), lib.clip(SoundKind::OrderPlacedLimit));
  EXPECT_NE(lib.clip(SoundKind::WsDisconnected), lib.clip(SoundKind::OrderCanceled));
  EXPECT_TRUE(logs.events().empty());
}

TEST_F(SoundLibraryFolders, Mp3BeatsWavInOneFolderAndFoldersComeBeforeExtensions) {
  write_file(first_ / "OrderFilled.mp3", wav());
  write_file(first_ / "OrderFilled.wav", wav());
  write_file(first_ / "Alarm.wav", wav());
  write_file(second_ / "Alarm.mp3", wav());
  LogCapture logs;
  const SoundLibrary lib = build();
  EXPECT_EQ(lib.clip(SoundKind::OrderFilled)->origin(), (first_ / "OrderFilled.mp3").string());
  EXPECT_EQ(lib.clip(SoundKind::Alarm)->origin(), (first_ / "Alarm.wav").string());
  EXPECT_TRUE(lib.clip(SoundKind::OrderPlaced)->is_builtin());
  auto loaded = logs.find("Custom sound override loaded");
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->level, LogLevel::Debug);
  EXPECT_EQ(loaded->field_text("path"), (first_ / "OrderFilled.mp3").string());
}

TEST_F(SoundLibraryFolders, SignalLevelFallsBackToThePriceLevelFile) {
  write_file(second_ / "PriceLevelAlert.mp3", wav());
  SoundLibrary lib = build();
  EXPECT_EQ(lib.clip(SoundKind::PriceLevelAlert)->origin(),
            (second_ / "PriceLevelAlert.mp3").string());
  EXPECT_EQ(lib.clip(SoundKind::SignalLevel), lib.clip(SoundKind::PriceLevelAlert));

  write_file(second_ / "SignalLevel.ogg", wav());
  lib = build();
  EXPECT_EQ(lib.clip(SoundKind::SignalLevel)->origin(), (second_ / "SignalLevel.ogg").string());
}

TEST_F(SoundLibraryFolders, OneLargeBookVolumeFileServesThreeKinds) {
  write_file(first_ / "LargeBookVolume.wav", wav());
  const SoundLibrary lib = build();
  EXPECT_FALSE(lib.clip(SoundKind::LargeBookVolume)->is_builtin());
  EXPECT_EQ(lib.clip(SoundKind::LargeVolume1), lib.clip(SoundKind::LargeBookVolume));
  EXPECT_EQ(lib.clip(SoundKind::LargeVolume2), lib.clip(SoundKind::LargeBookVolume));
}

TEST_F(SoundLibraryFolders, SkipsOversizedFilesFoldersAndDevicesInPlaceOfAFile) {
  std::vector<std::byte> big(kMaxSoundFileBytes + 1);
  write_file(first_ / "OrderFilled.mp3", big);
  write_file(first_ / "OrderFilled.wav", wav());
  fs::create_directories(first_ / "Alarm.mp3");
  fs::create_symlink("/dev/zero", first_ / "OrderPlaced.mp3");
  LogCapture logs;
  const SoundLibrary lib = build();
  EXPECT_EQ(lib.clip(SoundKind::OrderFilled)->origin(), (first_ / "OrderFilled.wav").string());
  EXPECT_TRUE(lib.clip(SoundKind::Alarm)->is_builtin());
  EXPECT_TRUE(lib.clip(SoundKind::OrderPlaced)->is_builtin());
  auto skipped = logs.find("Custom sound file skipped");
  ASSERT_TRUE(skipped);
  EXPECT_EQ(skipped->field_text("path"), (first_ / "OrderFilled.mp3").string());
}

TEST_F(SoundLibraryFolders, ANonAudioFileStillReplacesTheClipAndFailsToDecode) {
  write_file(first_ / "Alarm.mp3", testing::text_bytes("not a sound"));
  const SoundLibrary lib = build();
  const SharedClip& alarm = lib.clip(SoundKind::Alarm);
  EXPECT_FALSE(alarm->is_builtin());
  EXPECT_FALSE(alarm->pcm({48000, 2}));
  EXPECT_FALSE(alarm->pcm({48000, 2}));  // the same answer on every play
}

TEST(SoundFolders, KeepsExistingFoldersInOrderAndNeverTheWorkingFolder) {
  TempDir tmp;
  const fs::path res = tmp.path() / "res";
  const fs::path data = tmp.path() / "data";
  fs::create_directories(res / "sounds");
  fs::create_directories(data / "sounds");
  EXPECT_EQ(custom_sound_folders(res, data),
            (std::vector<fs::path>{res / "sounds", data / "sounds"}));
  fs::remove_all(res / "sounds");
  EXPECT_EQ(custom_sound_folders(res, data), (std::vector<fs::path>{data / "sounds"}));
  EXPECT_TRUE(custom_sound_folders(std::nullopt, std::nullopt).empty());

  // A working folder with sound folders of its own: neither a relative data folder (the
  // fallback when no home is known) nor the defaults reach it.
  const fs::path cwd = tmp.path() / "cwd";
  fs::create_directories(cwd / "resources" / "sounds");
  fs::create_directories(cwd / "sounds");
  const fs::path before = fs::current_path();
  fs::current_path(cwd);
  EXPECT_TRUE(custom_sound_folders(std::nullopt, fs::path(".")).empty());
  for (const auto& folder : default_custom_sound_folders()) {
    EXPECT_TRUE(folder.is_absolute()) << folder;
    EXPECT_NE(fs::weakly_canonical(folder), fs::weakly_canonical(cwd / "resources" / "sounds"));
    EXPECT_NE(fs::weakly_canonical(folder), fs::weakly_canonical(cwd / "sounds"));
  }
  fs::current_path(before);
}

TEST(SoundFile, ReadsARegularFileUpToTheCap) {
  TempDir tmp;
  std::vector<std::byte> exact(kMaxSoundFileBytes, std::byte{1});
  write_file(tmp.path() / "a.wav", exact);
  auto r = read_sound_file(tmp.path() / "a.wav");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->size(), kMaxSoundFileBytes);
  exact.push_back(std::byte{1});
  write_file(tmp.path() / "b.wav", exact);
  EXPECT_FALSE(read_sound_file(tmp.path() / "b.wav"));
  EXPECT_FALSE(read_sound_file(tmp.path() / "missing.wav"));
}

// The embedded clips in the formats and lengths they were made in. The two WAV clips are
// 16-bit mono PCM at 44.1 kHz; every MP3 clip is stereo Layer III, MPEG-1 except the 24 kHz
// MPEG-2 clip.
TEST(BuiltinClips, HaveTheirFormatsAndLengths) {
  struct Expected {
    BuiltinClip clip;
    int rate;
    double seconds;
  };
  using B = BuiltinClip;
  const std::vector<Expected> table{
      {B::OrderFilled, 44100, 0.22},       {B::OrderPlaced, 48000, 1.06},
      {B::OrderCanceled, 44100, 1.07},     {B::PriceLevelAlert, 44100, 2.06},
      {B::LargeTradeAlert, 44100, 0.18},   {B::SpreadJumpAlert, 44100, 2.12},
      {B::OrderPlacedByType, 48000, 1.13}, {B::ConditionalFilled, 48000, 1.13},
      {B::LargeBookVolume, 48000, 1.15},   {B::OrderRejected, 24000, 0.74},
      {B::CancelFailed, 44100, 0.50},      {B::WsDisconnected, 44100, 1.07},
      {B::WsReconnected, 44100, 2.46},     {B::Alarm, 48000, 5.18},
  };
  ASSERT_EQ(table.size(), kBuiltinClipCount);
  for (const auto& e : table) {
    const auto bytes = builtin_clip_bytes(e.clip);
    const std::string name(builtin_clip_file(e.clip));
    ASSERT_GT(bytes.size(), 44u) << name;
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    if (name.ends_with(".wav")) {
      EXPECT_EQ(std::string(reinterpret_cast<const char*>(b), 4), "RIFF") << name;
      EXPECT_EQ(bytes.size(), 44u + static_cast<std::size_t>(e.seconds * e.rate + 0.5) * 2) << name;
      EXPECT_EQ(b[22], 1) << name;  // mono
    } else {
      ASSERT_EQ(b[0], 0xFF) << name;  // a frame header, no tag before it
      const bool mpeg1 = (b[1] & 0x18) == 0x18;
      EXPECT_EQ(mpeg1, e.rate != 24000) << name;
      EXPECT_EQ((b[1] & 0x06), 0x02) << name;  // Layer III
      EXPECT_NE((b[3] & 0xC0), 0xC0) << name;  // not mono
    }
    auto pcm = decode_sound(bytes, {e.rate, 2});
    ASSERT_TRUE(pcm) << name << ": " << pcm.error().message;
    EXPECT_NEAR(static_cast<double>((*pcm)->frames()) / e.rate, e.seconds, 0.1) << name;
  }
}

}  // namespace
}  // namespace vantrell::core::sound

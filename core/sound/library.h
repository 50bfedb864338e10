#pragma once
// The sound library: one clip per sound kind, chosen once per process. A kind plays a custom
// file when one named after it lies in a custom-sounds folder, else its built-in clip.
//
// Custom-sounds folders, searched in this order, each only when it exists as a folder:
//   1. the program's resources folder joined with "sounds" (the "resources" folder next to
//      the executable; in a development build the source tree's);
//   2. the data folder joined with "sounds" (only an absolute data folder: the working
//      folder is never searched).
// Within a folder the file "<stem>.mp3", then ".wav", then ".ogg" is taken, where the stem is
// the kind's file name (sound_file_stem); folders are searched before extensions. SignalLevel
// falls back to the "PriceLevelAlert" files and then to the PriceLevelAlert clip. A custom
// file must be a regular file of at most kMaxSoundFileBytes; others are skipped. Contents are
// not examined here: a file that does not decode fails when played and is not replaced by the
// built-in clip. Files added or changed later take effect after a restart.
#include <array>
#include <expected>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/sound/decode.h"
#include "core/sound/sound_kind.h"
#include "platform/audio/audio_output.h"

namespace vantrell::core::sound {

// One clip: its file's bytes, shared by every kind and play that uses it, and its samples,
// decoded on the first play and kept (a failure too, so a bad file fails the same way on
// every play without being decoded again).
class SoundClip {
 public:
  static std::shared_ptr<const SoundClip> builtin(BuiltinClip clip);
  static std::shared_ptr<const SoundClip> from_file(std::filesystem::path path,
                                                    std::vector<std::byte> bytes);

  std::span<const std::byte> bytes() const { return bytes_; }
  // "built-in OrderFilled.wav" or the file's path.
  const std::string& origin() const { return origin_; }
  bool is_builtin() const { return builtin_; }

  // The samples for an output of `format`.
  std::expected<platform::audio::SharedPcm, SoundError> pcm(
      const platform::audio::AudioFormat& format) const;

 private:
  SoundClip(std::string origin, bool builtin, std::span<const std::byte> bytes,
            std::vector<std::byte> owned);

  std::string origin_;
  bool builtin_;
  std::vector<std::byte> owned_;
  std::span<const std::byte> bytes_;
  mutable std::mutex mutex_;
  struct Decoded {
    platform::audio::AudioFormat format;
    std::expected<platform::audio::SharedPcm, SoundError> result;
  };
  mutable std::optional<Decoded> decoded_;
};

using SharedClip = std::shared_ptr<const SoundClip>;

struct SoundLibrary {
  std::array<SharedClip, kSoundKindCount> clips;

  const SharedClip& clip(SoundKind kind) const { return clips[index_of(kind)]; }
};

// A custom sound file: a regular file (links followed) of at most kMaxSoundFileBytes.
std::expected<std::vector<std::byte>, SoundError> read_sound_file(
    const std::filesystem::path& path);

// The program's resources folder: "resources" next to the executable, else the source tree's
// for a development build; none when neither exists.
std::optional<std::filesystem::path> program_resources_dir();

// The custom-sounds folders for these roots, in search order, keeping those that exist.
std::vector<std::filesystem::path> custom_sound_folders(
    const std::optional<std::filesystem::path>& resources_dir,
    const std::optional<std::filesystem::path>& data_dir);
// The same for the running program and the data folder.
std::vector<std::filesystem::path> default_custom_sound_folders();

// Chooses the clip of every kind from the given folders (logs "Custom sound override loaded"
// at debug level for each custom file taken).
SoundLibrary build_sound_library(std::span<const std::filesystem::path> folders);

// The process-wide library, built on first use from default_custom_sound_folders(); callers
// that arrive during the build wait for it.
const SoundLibrary& load_sound_library();

}  // namespace vantrell::core::sound

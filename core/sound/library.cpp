#include "core/sound/library.h"

#include <fstream>
#include <map>
#include <system_error>
#include <utility>

#include "base/log/log.h"
#include "core/sound/builtin_clips.h"
#include "platform/paths/paths.h"

namespace vantrell::core::sound {

namespace fs = std::filesystem;
using platform::audio::AudioFormat;
using platform::audio::SharedPcm;

SoundClip::SoundClip(std::string origin, bool builtin, std::span<const std::byte> bytes,
                     std::vector<std::byte> owned)
    : origin_(std::move(origin)), builtin_(builtin), owned_(std::move(owned)) {
  bytes_ = builtin_ ? bytes : std::span<const std::byte>(owned_);
}

std::shared_ptr<const SoundClip> SoundClip::builtin(BuiltinClip clip) {
  // One object per built-in clip for the whole process, so kinds that share a clip also share
  // its decoded samples.
  static const auto clips = [] {
    std::array<std::shared_ptr<const SoundClip>, kBuiltinClipCount> all;
    for (std::size_t i = 0; i < kBuiltinClipCount; ++i) {
      const auto c = static_cast<BuiltinClip>(i);
      all[i] = std::shared_ptr<const SoundClip>(new SoundClip(
          "built-in " + std::string(builtin_clip_file(c)), true, builtin_clip_bytes(c), {}));
    }
    return all;
  }();
  return clips[static_cast<std::size_t>(clip)];
}

std::shared_ptr<const SoundClip> SoundClip::from_file(fs::path path, std::vector<std::byte> bytes) {
  return std::shared_ptr<const SoundClip>(
      new SoundClip(path.string(), false, {}, std::move(bytes)));
}

std::expected<SharedPcm, SoundError> SoundClip::pcm(const AudioFormat& format) const {
  std::lock_guard lock(mutex_);
  if (!decoded_ || decoded_->format != format) {
    decoded_.emplace(Decoded{format, decode_sound(bytes_, format)});
  }
  return decoded_->result;
}

std::expected<std::vector<std::byte>, SoundError> read_sound_file(const fs::path& path) {
  std::error_code ec;
  // A folder, a device or a pipe in place of the file is skipped like a missing file; a
  // device such as /dev/zero would never end.
  if (!fs::is_regular_file(path, ec)) {
    return std::unexpected(SoundError{ec ? ec.message() : "not a regular file"});
  }
  const auto size = fs::file_size(path, ec);
  if (ec) return std::unexpected(SoundError{ec.message()});
  if (size > kMaxSoundFileBytes) {
    return std::unexpected(SoundError{"the sound file is too large (" + std::to_string(size) +
                                      " bytes, at most " + std::to_string(kMaxSoundFileBytes) +
                                      ")"});
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::unexpected(SoundError{"cannot open the file"});
  // Read one byte past the cap, in case the file grew since it was measured.
  std::vector<std::byte> bytes(kMaxSoundFileBytes + 1);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (in.bad()) return std::unexpected(SoundError{"cannot read the file"});
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  if (bytes.size() > kMaxSoundFileBytes) {
    return std::unexpected(SoundError{"the sound file is too large"});
  }
  bytes.shrink_to_fit();
  return bytes;
}

std::optional<fs::path> program_resources_dir() {
  std::error_code ec;
  if (auto exe = platform::paths::executable_dir()) {
    fs::path dir = *exe / "resources";
    if (fs::is_directory(dir, ec)) return dir;
  }
  fs::path dev = fs::path(VANTRELL_SOURCE_DIR) / "resources";
  if (fs::is_directory(dev, ec)) return dev;
  return std::nullopt;
}

std::vector<fs::path> custom_sound_folders(const std::optional<fs::path>& resources_dir,
                                           const std::optional<fs::path>& data_dir) {
  std::vector<fs::path> candidates;
  if (resources_dir && !resources_dir->empty()) candidates.push_back(*resources_dir / "sounds");
  // A relative data folder (no home folder known) would mean the working folder: skipped.
  if (data_dir && data_dir->is_absolute()) candidates.push_back(*data_dir / "sounds");
  std::vector<fs::path> kept;
  for (auto& c : candidates) {
    std::error_code ec;
    if (fs::is_directory(c, ec)) kept.push_back(std::move(c));
  }
  return kept;
}

std::vector<fs::path> default_custom_sound_folders() {
  return custom_sound_folders(program_resources_dir(), platform::paths::data_dir());
}

namespace {

constexpr std::array<std::string_view, 3> kExtensions{"mp3", "wav", "ogg"};

// The first custom file of the stem; clips read before are reused by path.
SharedClip find_custom_sound(std::span<const fs::path> folders, std::string_view stem,
                             std::map<fs::path, SharedClip>& seen) {
  for (const auto& folder : folders) {
    for (auto ext : kExtensions) {
      fs::path path = folder / (std::string(stem) + "." + std::string(ext));
      if (auto it = seen.find(path); it != seen.end()) return it->second;
      auto bytes = read_sound_file(path);
      if (!bytes) {
        // A missing or unreadable file is passed over silently; an oversized one is named.
        std::error_code ec;
        if (fs::is_regular_file(path, ec) && fs::file_size(path, ec) > kMaxSoundFileBytes && !ec) {
          VLOG_WARN(kLogTarget, "Custom sound file skipped", kv("path", path.string()),
                    kv("error", bytes.error().message));
        }
        continue;
      }
      VLOG_DEBUG(kLogTarget, "Custom sound override loaded", kv("path", path.string()));
      auto clip = SoundClip::from_file(path, std::move(*bytes));
      seen.emplace(std::move(path), clip);
      return clip;
    }
  }
  return nullptr;
}

}  // namespace

SoundLibrary build_sound_library(std::span<const fs::path> folders) {
  SoundLibrary lib;
  std::map<fs::path, SharedClip> seen;
  for (std::size_t i = 0; i < kSoundKindCount; ++i) {
    const auto kind = static_cast<SoundKind>(i);
    SharedClip clip = find_custom_sound(folders, sound_file_stem(kind), seen);
    if (!clip && kind == SoundKind::SignalLevel) {
      clip = find_custom_sound(folders, sound_file_stem(SoundKind::PriceLevelAlert), seen);
    }
    lib.clips[i] = clip ? std::move(clip) : SoundClip::builtin(builtin_clip_of(kind));
  }
  return lib;
}

const SoundLibrary& load_sound_library() {
  static const SoundLibrary* lib = [] {
    const auto folders = default_custom_sound_folders();
    return new SoundLibrary(build_sound_library(folders));  // kept until the process ends
  }();
  return *lib;
}

}  // namespace vantrell::core::sound

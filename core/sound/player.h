#pragma once
// Playing sounds. Each play is one short job on the runtime's blocking pool: it opens the
// audio output on first use (kept for the process), takes the clip's samples (decoded once)
// and hands them to the output's mixer, then ends; the clip sounds on the audio thread, so no
// pool thread is held for a clip's length and any number of sounds overlap. A failure is
// logged as "Failed to play sound: {}" and nothing else is tried.
#include <cstddef>
#include <expected>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "core/sound/library.h"
#include "core/sound/sound_kind.h"
#include "core/sound/sound_settings.h"
#include "platform/audio/audio_output.h"

namespace vantrell::core::sound {

using OutputOpener =
    std::function<std::expected<platform::audio::SharedAudioOutput, platform::audio::AudioError>()>;
// Runs a job somewhere (the blocking pool); must not block the caller.
using JobPoster = std::function<void(std::function<void()>)>;

// Always held by a shared pointer: a pending job keeps its player alive.
class SoundPlayer : public std::enable_shared_from_this<SoundPlayer> {
 public:
  SoundPlayer(OutputOpener opener, JobPoster poster);

  // Starts one play job for the clip and returns at once.
  void spawn(SharedClip clip);
  // The job's steps, on the calling thread.
  void play_now(const SharedClip& clip);
  // The output once opened.
  platform::audio::SharedAudioOutput output() const;

 private:
  std::expected<platform::audio::SharedAudioOutput, platform::audio::AudioError> open_output();

  OutputOpener opener_;
  JobPoster poster_;
  mutable std::mutex mutex_;
  platform::audio::SharedAudioOutput output_;  // empty until an open succeeds
};

// The system's player: the SDL output, jobs on the current runtime's blocking pool (run
// in place when no runtime exists).
std::shared_ptr<SoundPlayer> make_system_sound_player();
// The process-wide player (the system's until replaced).
std::shared_ptr<SoundPlayer> sound_player();
// Replaces the process-wide player (tests); returns the previous one.
std::shared_ptr<SoundPlayer> set_sound_player(std::shared_ptr<SoundPlayer> player);

// One play job for the clip on the process-wide player.
void spawn_sound_worker(SharedClip clip);

// Plays the kind's clip when the master switch and the kind's flag are on. The library is
// built first, before any setting is read; an index past 21 plays nothing.
void play_sound_by_index(std::size_t index);
void play_sound(SoundKind kind);
// The settings dialog's preview: the kind's clip whatever the settings say.
void preview_sound(SoundKind kind);

// The sound of a placed order: the order type's own kind when given and enabled, else the
// general OrderPlaced when enabled; none with the master switch off.
std::optional<SoundKind> order_placed_sound(const SoundsConfig& config,
                                            std::optional<SoundKind> type_kind);
void play_order_placed(std::optional<SoundKind> type_kind);

}  // namespace vantrell::core::sound

#include "core/sound/player.h"

#include <utility>

#include "base/async/async.h"
#include "base/async/runtime.h"
#include "base/log/log.h"
#include "platform/audio/system_output.h"

namespace vantrell::core::sound {

using platform::audio::AudioError;
using platform::audio::SharedAudioOutput;

SoundPlayer::SoundPlayer(OutputOpener opener, JobPoster poster)
    : opener_(std::move(opener)), poster_(std::move(poster)) {}

void SoundPlayer::spawn(SharedClip clip) {
  if (!clip) return;
  poster_([self = shared_from_this(), clip = std::move(clip)] { self->play_now(clip); });
}

std::expected<SharedAudioOutput, AudioError> SoundPlayer::open_output() {
  // Held while opening, so two first plays never open two devices.
  std::lock_guard lock(mutex_);
  if (output_) return output_;
  auto opened = opener_();
  if (!opened) return std::unexpected(std::move(opened.error()));
  if (!*opened) return std::unexpected(AudioError{"the audio output did not open"});
  output_ = std::move(*opened);
  return output_;
}

void SoundPlayer::play_now(const SharedClip& clip) {
  auto output = open_output();
  if (!output) {
    VLOG_ERROR(kLogTarget, "Failed to play sound: {}", output.error().message);
    return;
  }
  auto pcm = clip->pcm((*output)->format());
  if (!pcm) {
    VLOG_ERROR(kLogTarget, "Failed to play sound: {}", pcm.error().message);
    return;
  }
  if (auto played = (*output)->play(std::move(*pcm)); !played) {
    VLOG_ERROR(kLogTarget, "Failed to play sound: {}", played.error().message);
  }
}

SharedAudioOutput SoundPlayer::output() const {
  std::lock_guard lock(mutex_);
  return output_;
}

std::shared_ptr<SoundPlayer> make_system_sound_player() {
  auto opener = []() -> std::expected<SharedAudioOutput, AudioError> {
    auto out = platform::audio::SystemAudioOutput::open();
    if (!out) return std::unexpected(std::move(out.error()));
    return SharedAudioOutput(std::move(*out));
  };
  auto poster = [](std::function<void()> job) {
    if (Runtime* rt = Runtime::current(); rt != nullptr && !rt->is_shutting_down()) {
      spawn_blocking_detached(*rt, std::move(job));
    } else {
      job();
    }
  };
  return std::make_shared<SoundPlayer>(std::move(opener), std::move(poster));
}

namespace {

struct PlayerCell {
  std::mutex mutex;
  std::shared_ptr<SoundPlayer> player;
};

PlayerCell& player_cell() {
  static PlayerCell* cell = new PlayerCell();  // lives until the process ends
  return *cell;
}

}  // namespace

std::shared_ptr<SoundPlayer> sound_player() {
  auto& cell = player_cell();
  std::lock_guard lock(cell.mutex);
  if (!cell.player) cell.player = make_system_sound_player();
  return cell.player;
}

std::shared_ptr<SoundPlayer> set_sound_player(std::shared_ptr<SoundPlayer> player) {
  auto& cell = player_cell();
  std::lock_guard lock(cell.mutex);
  std::swap(cell.player, player);
  return player;
}

void spawn_sound_worker(SharedClip clip) {
  sound_player()->spawn(std::move(clip));
}

void play_sound(SoundKind kind) {
  const SoundLibrary& lib = load_sound_library();
  const bool allowed =
      read_sound_settings([kind](const SoundsConfig& c) { return sound_allowed(c, kind); });
  if (!allowed) return;
  spawn_sound_worker(lib.clip(kind));
}

void play_sound_by_index(std::size_t index) {
  if (auto kind = sound_kind_from_index(index)) play_sound(*kind);
}

void preview_sound(SoundKind kind) {
  spawn_sound_worker(load_sound_library().clip(kind));
}

std::optional<SoundKind> order_placed_sound(const SoundsConfig& config,
                                            std::optional<SoundKind> type_kind) {
  if (!config.enabled) return std::nullopt;
  if (type_kind && sound_event(config, *type_kind).enabled) return type_kind;
  if (config.order_placed.enabled) return SoundKind::OrderPlaced;
  return std::nullopt;
}

void play_order_placed(std::optional<SoundKind> type_kind) {
  const SoundLibrary& lib = load_sound_library();
  const auto kind = read_sound_settings(
      [type_kind](const SoundsConfig& c) { return order_placed_sound(c, type_kind); });
  if (kind) spawn_sound_worker(lib.clip(*kind));
}

}  // namespace vantrell::core::sound

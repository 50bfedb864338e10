#pragma once
// The bytes of the built-in clips, embedded in the program from resources/sounds/builtin, so
// the program needs no sound files to run.
#include <cstddef>
#include <span>

#include "core/sound/sound_kind.h"

namespace vantrell::core::sound {

std::span<const std::byte> builtin_clip_bytes(BuiltinClip clip);

}  // namespace vantrell::core::sound

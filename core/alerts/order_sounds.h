#pragma once
// The sound of an order the exchange reports as new: the order type's own sound when it is
// enabled, else the general order-placed sound when that is; never while sounds are off.
// Called from the user-data streams; the sound plays in the background.
#include <optional>

#include "core/order_book/types.h"
#include "core/sound/sound_kind.h"

namespace vantrell::core::alerts {

// Limit, Market, StopMarket, StopLimit, TrailingStop to their order-placed kinds.
sound::SoundKind order_placed_kind(order_book::OrderType type);

void play_sound_event(std::optional<order_book::OrderType> type);

}  // namespace vantrell::core::alerts

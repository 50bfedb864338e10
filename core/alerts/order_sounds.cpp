#include "core/alerts/order_sounds.h"

#include "core/sound/player.h"

namespace vantrell::core::alerts {

sound::SoundKind order_placed_kind(order_book::OrderType type) {
  using order_book::OrderType;
  using sound::SoundKind;
  switch (type) {
    case OrderType::Limit:
      return SoundKind::OrderPlacedLimit;
    case OrderType::Market:
      return SoundKind::OrderPlacedMarket;
    case OrderType::StopMarket:
      return SoundKind::OrderPlacedStop;
    case OrderType::StopLimit:
      return SoundKind::OrderPlacedPending;
    case OrderType::TrailingStop:
      return SoundKind::OrderPlacedTrailing;
  }
  return SoundKind::OrderPlaced;
}

void play_sound_event(std::optional<order_book::OrderType> type) {
  std::optional<sound::SoundKind> kind;
  if (type) kind = order_placed_kind(*type);
  sound::play_order_placed(kind);
}

}  // namespace vantrell::core::alerts

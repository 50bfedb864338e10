#include "core/sound/sound_settings.h"

namespace vantrell::core::sound {

namespace {

template <class Config>
auto& event_of(Config& c, SoundKind kind) {
  switch (kind) {
    case SoundKind::OrderFilled:
      return c.order_filled;
    case SoundKind::OrderPlaced:
      return c.order_placed;
    case SoundKind::OrderCanceled:
      return c.order_canceled;
    case SoundKind::PriceLevelAlert:
      return c.price_level_alert;
    case SoundKind::SignalLevel:
      return c.signal_level;
    case SoundKind::LargeTradeAlert:
      return c.large_trade_alert;
    case SoundKind::SpreadJumpAlert:
      return c.spread_jump_alert;
    case SoundKind::OrderPlacedLimit:
      return c.order_placed_limit;
    case SoundKind::OrderPlacedMarket:
      return c.order_placed_market;
    case SoundKind::OrderPlacedStop:
      return c.order_placed_stop_market;
    case SoundKind::OrderPlacedPending:
      return c.order_placed_stop_limit;
    case SoundKind::OrderPlacedTrailing:
      return c.order_placed_trailing;
    case SoundKind::ConditionalFilled:
      return c.conditional_filled;
    case SoundKind::LargeBookVolume:
      return c.large_book_volume_alert;
    case SoundKind::OrderRejected:
      return c.order_rejected;
    case SoundKind::CancelFailed:
      return c.cancel_failed;
    case SoundKind::WsDisconnected:
      return c.ws_disconnected;
    case SoundKind::WsReconnected:
      return c.ws_reconnected;
    case SoundKind::AuthFailed:
      return c.auth_failed;
    case SoundKind::Alarm:
      return c.alarm;
    case SoundKind::LargeVolume1:
      return c.large_volume_1_alert;
    case SoundKind::LargeVolume2:
      return c.large_volume_2_alert;
  }
  return c.order_placed;  // not reached: every kind is listed
}

}  // namespace

const SoundEvent& sound_event(const SoundsConfig& config, SoundKind kind) {
  return event_of(config, kind);
}
SoundEvent& sound_event(SoundsConfig& config, SoundKind kind) {
  return event_of(config, kind);
}

bool sound_allowed(const SoundsConfig& config, SoundKind kind) {
  return config.enabled && sound_event(config, kind).enabled;
}

namespace detail {
SettingsCell& settings_cell() {
  static SettingsCell* cell = new SettingsCell();  // lives until the process ends
  return *cell;
}
}  // namespace detail

SoundsConfig sound_settings() {
  return read_sound_settings([](const SoundsConfig& c) { return c; });
}

void replace_sound_settings(SoundsConfig config) {
  auto& cell = detail::settings_cell();
  {
    std::unique_lock lock(cell.mutex);
    std::swap(cell.value, config);
  }
  // The previous value is released here, outside the lock.
}

}  // namespace vantrell::core::sound

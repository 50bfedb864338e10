#pragma once
// "state/modals.ron": where the user left the settings dialog (its section, the key-binding
// group of its hotkeys section, the exchange picked in its exchange selector). A standard
// store.
//
//   (
//       settings_tab: General,
//       hotkeys_tab: Common,
//       trading_selected_exchange: Some(Okx),
//   )
#include <optional>

#include "base/serde/record.h"
#include "core/market/exchange.h"
#include "core/storage/error.h"
#include "core/storage/io.h"

namespace vantrell::core::storage::ui_state {

enum class SettingsModalType {
  General,
  Connections,
  Proxy,
  OrderBook,
  Prints,
  Cluster,
  Chart,
  Hotkeys,
  ThemeColors,
  Sounds,
  Trading,
  Scale,
  View,
  Referral,
  Functions,
  Cloud,
};
BOOST_DESCRIBE_ENUM(SettingsModalType, General, Connections, Proxy, OrderBook, Prints, Cluster,
                    Chart, Hotkeys, ThemeColors, Sounds, Trading, Scale, View, Referral, Functions,
                    Cloud)
inline void serde_record(serde::EnumBuilder<SettingsModalType>& e) {
  e.name("SettingsModalType");
}

enum class HotkeysGroup { Common, Tab, Pane, OrderBook, Chart };
BOOST_DESCRIBE_ENUM(HotkeysGroup, Common, Tab, Pane, OrderBook, Chart)
inline void serde_record(serde::EnumBuilder<HotkeysGroup>& e) {
  e.name("HotkeysGroup");
}

struct Modals {
  SettingsModalType settings_tab = SettingsModalType::General;
  HotkeysGroup hotkeys_tab = HotkeysGroup::Common;
  std::optional<market::ExchangeName> trading_selected_exchange;
  // The settings dialog's exchange selector is open; never stored, cleared after a load.
  bool exchange_selector_open = false;
  friend bool operator==(const Modals&, const Modals&) = default;
};
BOOST_DESCRIBE_STRUCT(Modals, (),
                      (settings_tab, hotkeys_tab, trading_selected_exchange,
                       exchange_selector_open))
inline void serde_record(serde::RecordBuilder<Modals>& r) {
  r.name("Modals");
  r.field(&Modals::exchange_selector_open).runtime_only();
}

// The user picked an exchange in the selector: it is remembered and the selector closes.
inline void pick_trading_exchange(Modals& modals, market::ExchangeName exchange) {
  modals.trading_selected_exchange = exchange;
  modals.exchange_selector_open = false;
}

const Storage<Modals>& modals_store();

// The stored value, else the default (standard steps; never fails).
Modals load_modals_state();
std::expected<void, StoreError> save_modals_state(const Modals& modals);

}  // namespace vantrell::core::storage::ui_state

#pragma once

// The interface texts in English and Russian. A view names a key, passes the user's language
// and draws the borrowed text; the table is fixed at build time, so the lookups never fail,
// never allocate and may be called from any thread.

#include <array>
#include <cstdint>
#include <string_view>

#include "src/gui/text/text_key.h"

namespace vantrell::gui::text {

// The user's language (the `language` field of the general settings).
enum class Language : std::uint8_t { English = 0, Russian = 1 };

// The text of `key` in `language`. Any language value other than English reads as Russian.
std::string_view ui_text(TextKey key, Language language) noexcept;

// Same as ui_text.
inline std::string_view text(TextKey key, Language language) noexcept {
  return ui_text(key, language);
}

// The key's enumerator name ("SettingsTitle"), for logs. A value outside the enumeration
// gives "?".
std::string_view key_name(TextKey key) noexcept;

// The title of a cloud notification whose body comes from the table; it is not translated.
inline constexpr std::string_view kCloudNotificationTitle = "Cloud";

// ---- Keys computed from another value ----------------------------------------------------
// Each takes the underlying value of the caller's enumeration or flag. An index past the end
// of its run reads as the run's last key, so a label is always available.

// Time-frame alarm interval (M15, M30, H1, H4 = 0..3).
TextKey tf_alarm_interval_key(std::uint8_t interval) noexcept;
// Position of the limit-order cancel button (0 left, 1 right).
TextKey cancel_button_position_key(std::uint8_t position) noexcept;
// Order type a smart level sends (0 limit, 1 market).
TextKey sml_order_type_key(std::uint8_t order_type) noexcept;
// Position of limit orders in the book (0 centre, 1 right).
TextKey limit_order_position_key(std::uint8_t position) noexcept;
// Cluster render mode (BidPlusAsk, Delta, BidAsk, BidMinusAsk = 0..3).
TextKey cluster_render_mode_key(std::uint8_t mode) noexcept;
// Screener mode (Rude, Density, Prints = 0..2).
TextKey screener_mode_key(std::uint8_t mode) noexcept;
// State of a panel in the cloud (stopped, starting, running, error = 0..3).
TextKey cloud_panel_state_key(std::uint8_t state) noexcept;
// Finished cloud-key action (0 send, 1 remove).
TextKey cloud_keys_action_key(std::uint8_t action) noexcept;
// Palette group of the theme editor (0..5).
TextKey palette_group_key(std::uint8_t group) noexcept;

// The 25 palette fields of the theme editor, in the order of the stored palette record.
inline constexpr std::size_t kPaletteFieldCount = 25;
// Label of palette field `field` (0 surface_base .. 24 neutral) and its hint.
TextKey palette_field_label_key(std::uint8_t field) noexcept;
TextKey palette_field_hint_key(std::uint8_t field) noexcept;

// The update button: "Update" until an update is being installed.
TextKey update_button_key(bool installing) noexcept;
// The trading-lock control offers to lock while trading is enabled and to unlock while locked.
TextKey trading_lock_key(bool trading_locked) noexcept;
// The chart's volume toggle offers to hide the volume while it is shown.
TextKey volume_toggle_key(bool volume_shown) noexcept;
// Why the local API could not open a ticker: no connected adapter, or no such symbol.
TextKey local_api_open_failure_key(bool exchange_connected) noexcept;
// Body of the notification when a cloud request cannot be built.
TextKey cloud_request_failure_key(bool terminal_linked) noexcept;
// Title of one of the four per-market settings sections (trading, order book, prints,
// cluster = 0..3).
TextKey settings_section_title_key(std::uint8_t section) noexcept;

// "bar" in the plural form that fits `count` (one / few / many, the Russian rule; English
// uses the same choice).
TextKey bar_count_key(std::uint64_t count) noexcept;

// The theme components in the order the theme editor lists them.
inline constexpr std::size_t kThemeComponentCount = 37;
extern const std::array<TextKey, kThemeComponentCount> kThemeComponentKeys;
// Name key of component `index` in that order (past the end reads as the last one).
TextKey theme_component_key(std::size_t index) noexcept;

}  // namespace vantrell::gui::text

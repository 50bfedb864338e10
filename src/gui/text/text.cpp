#include "src/gui/text/text.h"

#include <algorithm>
#include <initializer_list>

#include "src/gui/text/text_table.h"

namespace vantrell::gui::text {
namespace {

constexpr std::uint16_t raw(TextKey key) {
  return static_cast<std::uint16_t>(key);
}

// The runs below are addressed by offset; they must stay contiguous and in this order.
constexpr bool is_run(std::initializer_list<TextKey> run) {
  std::uint16_t expected = raw(*run.begin());
  for (TextKey key : run) {
    if (raw(key) != expected++) return false;
  }
  return true;
}
static_assert(is_run({TextKey::GeneralAlarm15m, TextKey::GeneralAlarm30m, TextKey::GeneralAlarm1h,
                      TextKey::GeneralAlarm4h}));
static_assert(is_run({TextKey::PaneSettingLeft, TextKey::PaneSettingRight}));
static_assert(is_run({TextKey::PaneSettingLimit, TextKey::PaneSettingMarket}));
static_assert(is_run({TextKey::PaneSettingCenter, TextKey::PaneSettingRightSide}));
static_assert(is_run({TextKey::ClusterBidPlusAsk, TextKey::ClusterDelta,
                      TextKey::ClusterBidTimesAsk, TextKey::ClusterBidMinusAsk}));
static_assert(is_run({TextKey::ScreenerModeRude, TextKey::ScreenerModeDensity,
                      TextKey::ScreenerModePrints}));
static_assert(is_run({TextKey::CloudStateStopped, TextKey::CloudStateStarting,
                      TextKey::CloudStateRunning, TextKey::CloudStateError}));
static_assert(is_run({TextKey::CloudKeysSent, TextKey::CloudKeysRemoved}));
static_assert(is_run({TextKey::PaletteGroupSurfaces, TextKey::PaletteGroupBorders,
                      TextKey::PaletteGroupText, TextKey::PaletteGroupAccent,
                      TextKey::PaletteGroupStatus, TextKey::PaletteGroupMarket}));
static_assert(raw(TextKey::PaletteWindowBackground) + 2 * (kPaletteFieldCount - 1) ==
              raw(TextKey::PaletteNeutral));
static_assert(raw(TextKey::PaletteNeutralHint) == raw(TextKey::PaletteNeutral) + 1);
static_assert(raw(TextKey::RudeHeaderPnlPerMinUsd) + 1 == kTextKeyCount);

// Key `offset` places after `first`, the offset clamped to the run's `count` keys.
constexpr TextKey in_run(TextKey first, unsigned offset, unsigned count) {
  return static_cast<TextKey>(raw(first) + std::min(offset, count - 1));
}

constexpr std::array<TextKey, 4> kSettingsSectionTitles = {
    TextKey::SettingsTabTrading, TextKey::SettingsTabOrderBook, TextKey::SettingsTabPrints,
    TextKey::SettingsTabCluster};

}  // namespace

std::string_view ui_text(TextKey key, Language language) noexcept {
  const std::size_t index = raw(key);
  if (index >= kTextKeyCount) return {};
  return language == Language::English ? detail::kEnglish[index] : detail::kRussian[index];
}

std::string_view key_name(TextKey key) noexcept {
  const std::size_t index = raw(key);
  return index < kTextKeyCount ? detail::kKeyNames[index] : std::string_view("?");
}

TextKey tf_alarm_interval_key(std::uint8_t interval) noexcept {
  return in_run(TextKey::GeneralAlarm15m, interval, 4);
}
TextKey cancel_button_position_key(std::uint8_t position) noexcept {
  return in_run(TextKey::PaneSettingLeft, position, 2);
}
TextKey sml_order_type_key(std::uint8_t order_type) noexcept {
  return in_run(TextKey::PaneSettingLimit, order_type, 2);
}
TextKey limit_order_position_key(std::uint8_t position) noexcept {
  return in_run(TextKey::PaneSettingCenter, position, 2);
}
TextKey cluster_render_mode_key(std::uint8_t mode) noexcept {
  return in_run(TextKey::ClusterBidPlusAsk, mode, 4);
}
TextKey screener_mode_key(std::uint8_t mode) noexcept {
  return in_run(TextKey::ScreenerModeRude, mode, 3);
}
TextKey cloud_panel_state_key(std::uint8_t state) noexcept {
  return in_run(TextKey::CloudStateStopped, state, 4);
}
TextKey cloud_keys_action_key(std::uint8_t action) noexcept {
  return in_run(TextKey::CloudKeysSent, action, 2);
}
TextKey palette_group_key(std::uint8_t group) noexcept {
  return in_run(TextKey::PaletteGroupSurfaces, group, 6);
}

TextKey palette_field_label_key(std::uint8_t field) noexcept {
  const unsigned i = std::min<unsigned>(field, kPaletteFieldCount - 1);
  return static_cast<TextKey>(raw(TextKey::PaletteWindowBackground) + 2 * i);
}
TextKey palette_field_hint_key(std::uint8_t field) noexcept {
  return static_cast<TextKey>(raw(palette_field_label_key(field)) + 1);
}

TextKey update_button_key(bool installing) noexcept {
  return installing ? TextKey::HeaderUpdating : TextKey::HeaderUpdate;
}
TextKey trading_lock_key(bool trading_locked) noexcept {
  return trading_locked ? TextKey::HeaderUnlockTrading : TextKey::HeaderLockTrading;
}
TextKey volume_toggle_key(bool volume_shown) noexcept {
  return volume_shown ? TextKey::PaneHideVolume : TextKey::PaneShowVolume;
}
TextKey local_api_open_failure_key(bool exchange_connected) noexcept {
  return exchange_connected ? TextKey::LocalApiTickerNotFound : TextKey::LocalApiNotConnected;
}
TextKey cloud_request_failure_key(bool terminal_linked) noexcept {
  return terminal_linked ? TextKey::CloudDeviceUnknown : TextKey::CloudLinkFirst;
}
TextKey settings_section_title_key(std::uint8_t section) noexcept {
  return kSettingsSectionTitles[std::min<std::size_t>(section, kSettingsSectionTitles.size() - 1)];
}

TextKey bar_count_key(std::uint64_t count) noexcept {
  const std::uint64_t r10 = count % 10;
  const std::uint64_t r100 = count % 100;
  if (r10 == 1 && r100 != 11) return TextKey::UnitBarOne;
  if (r10 >= 2 && r10 <= 4 && (r100 < 12 || r100 > 14)) return TextKey::UnitBarFew;
  return TextKey::UnitBarMany;
}

const std::array<TextKey, kThemeComponentCount> kThemeComponentKeys = {
    TextKey::ThemeComponentPrimaryButton,
    TextKey::ThemeComponentSecondaryButton,
    TextKey::ThemeComponentDangerButton,
    TextKey::ThemeComponentBuyButton,
    TextKey::ThemeComponentSellButton,
    TextKey::ThemeComponentTabs,
    TextKey::ThemeComponentIconButtons,
    TextKey::ThemeComponentTextInputs,
    TextKey::ThemeComponentCheckbox,
    TextKey::ThemeComponentToggler,
    TextKey::ThemeComponentPickListField,
    TextKey::ThemeComponentPickListMenu,
    TextKey::ThemeComponentSecondaryPickListField,
    TextKey::ThemeComponentSecondaryPickListMenu,
    TextKey::ThemeComponentScrollbar,
    TextKey::ThemeComponentProgressBar,
    TextKey::ThemeComponentModals,
    TextKey::ThemeComponentTooltips,
    TextKey::ThemeComponentContextMenu,
    TextKey::ThemeComponentPaneSplitters,
    TextKey::ThemeComponentWelcomeScreen,
    TextKey::ThemeComponentHeader,
    TextKey::ThemeComponentHeaderConnection,
    TextKey::ThemeComponentHeaderLock,
    TextKey::ThemeComponentHeaderTabs,
    TextKey::ThemeComponentPanes,
    TextKey::ThemeComponentPanesLoading,
    TextKey::ThemeComponentBookColors,
    TextKey::ThemeComponentPrintsColors,
    TextKey::ThemeComponentClusterColors,
    TextKey::ThemeComponentPosition,
    TextKey::ThemeComponentChartColors,
    TextKey::ThemeComponentChartVolume,
    TextKey::ThemeComponentTables,
    TextKey::ThemeComponentSettings,
    TextKey::ThemeComponentToasts,
    TextKey::ThemeComponentMarketChips,
};

TextKey theme_component_key(std::size_t index) noexcept {
  return kThemeComponentKeys[std::min(index, kThemeComponentCount - 1)];
}

}  // namespace vantrell::gui::text

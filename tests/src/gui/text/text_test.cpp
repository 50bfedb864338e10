#include <set>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "src/gui/text/text.h"

namespace vantrell::gui::text {
namespace {

constexpr TextKey key_at(std::size_t i) {
  return static_cast<TextKey>(i);
}

TEST(TextTable, HasAllKeysInOrder) {
  EXPECT_EQ(kTextKeyCount, 924u);
  EXPECT_EQ(static_cast<std::uint16_t>(TextKey::SettingsTitle), 0);
  EXPECT_EQ(static_cast<std::uint16_t>(TextKey::RudeHeaderPnlPerMinUsd), 923);
  EXPECT_EQ(key_name(TextKey::SettingsTitle), "SettingsTitle");
  EXPECT_EQ(key_name(TextKey::RudeHeaderPnlPerMinUsd), "RudeHeaderPnlPerMinUsd");
  EXPECT_EQ(key_name(key_at(924)), "?");
  EXPECT_EQ(static_cast<int>(Language::English), 0);
  EXPECT_EQ(static_cast<int>(Language::Russian), 1);
}

// Every key has a text in both languages, its name is unique, and the two texts differ unless
// the key is one of those that read the same in both.
TEST(TextTable, EveryKeyHasBothTexts) {
  const std::set<TextKey> same = {TextKey::BackupPresetAuthor,
                                  TextKey::FunctionsSmartLevel,
                                  TextKey::PaneMenuSmartLevel,
                                  TextKey::SmlPercent,
                                  TextKey::SmlStopLossPercent,
                                  TextKey::SmlLong,
                                  TextKey::SmlShort,
                                  TextKey::PaneSettingSml,
                                  TextKey::ThemeColorBid,
                                  TextKey::ThemeColorAsk,
                                  TextKey::ThemeColorStopLoss,
                                  TextKey::ThemeColorTakeProfit,
                                  TextKey::ThemeColorTrailingStop,
                                  TextKey::ClusterBidPlusAsk,
                                  TextKey::ClusterBidTimesAsk,
                                  TextKey::ClusterBidMinusAsk,
                                  TextKey::AutoOrderSmart,
                                  TextKey::CaptureBuyLabel,
                                  TextKey::CaptureSellLabel,
                                  TextKey::ScreenerModeRude,
                                  TextKey::ScreenerModeDensity,
                                  TextKey::ScreenerModePrints,
                                  // The tab menu and the small dialogs read the same in both.
                                  TextKey::TabMenuRename,
                                  TextKey::TabMenuDuplicate,
                                  TextKey::TabMenuMoveRight,
                                  TextKey::TabMenuMoveLeft,
                                  TextKey::TabMenuClose,
                                  TextKey::DialogCancel,
                                  TextKey::DialogClose,
                                  TextKey::DialogOk,
                                  TextKey::DialogCloseTabTitle,
                                  TextKey::DialogCloseTabQuestion,
                                  TextKey::DialogRenameTabTitle,
                                  TextKey::DialogRenameTabPlaceholder,
                                  TextKey::DialogLinkedModulesTitle,
                                  TextKey::DialogLinkedModulesText,
                                  TextKey::AboutTitle,
                                  TextKey::AboutVersion,
                                  TextKey::ConnectionsNone};
  std::set<std::string_view> names;
  for (std::size_t i = 0; i < kTextKeyCount; ++i) {
    const TextKey key = key_at(i);
    SCOPED_TRACE(std::string(key_name(key)));
    const std::string_view en = ui_text(key, Language::English);
    const std::string_view ru = text(key, Language::Russian);
    EXPECT_FALSE(en.empty());
    EXPECT_FALSE(ru.empty());
    EXPECT_EQ(en == ru, same.contains(key));
    EXPECT_TRUE(names.insert(key_name(key)).second);
  }
}

TEST(TextTable, SameTextInBothLanguages) {
  const std::pair<TextKey, std::string_view> cases[] = {
      {TextKey::FunctionsSmartLevel, "SML — Smart Level"},
      {TextKey::PaneMenuSmartLevel, "SML — Smart Level"},
      {TextKey::SmlPercent, "%"},
      {TextKey::SmlStopLossPercent, "SL, %"},
      {TextKey::SmlLong, "LONG"},
      {TextKey::SmlShort, "SHORT"},
      {TextKey::PaneSettingSml, "SML"},
      {TextKey::ThemeColorBid, "Bid"},
      {TextKey::ThemeColorAsk, "Ask"},
      {TextKey::ThemeColorStopLoss, "Stop Loss"},
      {TextKey::ThemeColorTakeProfit, "Take Profit"},
      {TextKey::ThemeColorTrailingStop, "Trailing Stop"},
      {TextKey::ClusterBidPlusAsk, "Bid + Ask"},
      {TextKey::ClusterBidTimesAsk, "Bid × Ask"},
      {TextKey::ClusterBidMinusAsk, "Bid − Ask"},
      {TextKey::AutoOrderSmart, "Smart"},
      {TextKey::CaptureBuyLabel, "Buy:"},
      {TextKey::CaptureSellLabel, "Sell:"},
      {TextKey::ScreenerModeRude, "Brush"},
      {TextKey::ScreenerModeDensity, "Density"},
      {TextKey::ScreenerModePrints, "Prints IP"},
  };
  for (const auto& [key, expected] : cases) {
    SCOPED_TRACE(std::string(key_name(key)));
    EXPECT_EQ(ui_text(key, Language::English), expected);
    EXPECT_EQ(ui_text(key, Language::Russian), expected);
  }
}

struct Row {
  TextKey key;
  std::string_view english;
  std::string_view russian;
};

TEST(TextTable, KnownTexts) {
  const Row rows[] = {
      {TextKey::BrowserOpenFailed, "Failed to open the browser", "Не удалось открыть браузер"},
      {TextKey::CloudLinkFirst, "Link the terminal in Settings → Cloud",
       "Привяжите терминал в Настройках → Облако"},
      {TextKey::CloudNotTradedSuffix, "— the cloud does not trade these, their keys stay here",
       "— по ним облако не торгует, их ключи остаются здесь"},
      {TextKey::CloudNoKeysSuffix,
       "— no keys in the cloud. Tick “Cloud” on those connections and send the keys (Settings → "
       "Cloud).",
       "— нет ключей в облаке. Поставьте галочку «Облако» у этих подключений и отправьте ключи "
       "(Настройки → Облако)."},
      {TextKey::CloudStateRunning, "running", "работает"},
      {TextKey::CloudSymbolApplyFailed,
       "Could not apply the symbol:", "Не удалось применить символ:"},
      {TextKey::ConnectionsOauthHint,
       "Click \"Connect via OAuth\" to load accounts, or paste an Access Token above and click "
       "\"Load accounts\".",
       "Нажмите «Connect via OAuth» чтобы загрузить счета — либо вставьте Access Token выше и "
       "нажмите «Load accounts»."},
      {TextKey::InterfaceSubsecondDigits, "Subsecond digits (0=off, 1=.S, 2=.SS, 3=.SSS)",
       "Знаков под-секунд (0=выкл, 1=.S, 2=.SS, 3=.SSS)"},
      {TextKey::BackupExportHintStart,
       "Export packs your config, hotkeys and theme into one YAML file you can ",
       "Экспорт упаковывает конфиг, шорткаты и тему в один YAML-файл — его можно "},
      {TextKey::BackupExportHintEnd,
       "share or back up. API keys and price alerts are NOT included.",
       "сохранить или передать. API-ключи и алерты НЕ входят."},
      {TextKey::LocalApiPortTooLow, "use a port of 1024 or higher", "укажите порт не ниже 1024"},
      {TextKey::SmlStopLossPlaced, "SML stop-loss placed", "SML: стоп-лосс выставлен"},
      {TextKey::OrderErrorHedgeMode,
       "Account is in hedge mode — switch it to one-way on the exchange (no open positions or "
       "orders)",
       "Аккаунт в режиме хеджирования — переключите его на бирже в односторонний (без открытых "
       "позиций и заявок)"},
      {TextKey::PaneSettingCompactPrices, "Compact Prices (0.000014 → (4)14)",
       "Компактные цены (0.000014 → (4)14)"},
      {TextKey::PaneSettingDynamicRescale, "Dynamic price rescale (scale ≥ 10)",
       "Динамический пересчёт цены (масштаб ≥ 10)"},
      {TextKey::PaneSettingAutoStopHint,
       "After an SML entry fills, a stop-market order is placed at the % below/above the entry set "
       "in the \"SL, %\" field of the SML widget in the ladder. Futures only, on exchanges that "
       "support conditional orders. An empty \"SL, %\" disables it for that ladder.",
       "После исполнения SML-входа выставляется стоп-маркет на процент ниже/выше точки входа из "
       "поля «SL, %» виджета SML в стакане. Только фьючерсы и биржи с поддержкой условных ордеров. "
       "Пустое «SL, %» отключает авто-стоп для этого стакана."},
      {TextKey::ThemeEditorHint,
       "Palette drives every color; component fields below are derived from it. Editing a "
       "component overrides it — ↺ returns the derived value. Hex: #RRGGBB or #RRGGBBAA.",
       "Палитра задаёт все цвета; поля компонентов ниже выводятся из неё. Правка компонента — "
       "точечное переопределение, ↺ возвращает производное значение. Hex: #RRGGBB или #RRGGBBAA."},
      {TextKey::AutoOrderConnectionsHint,
       "Connections of the main exchange: S — all at once, Q — queue up to the limit",
       "Подключения главной: S — все разом поровну, Q — очередь до лимита"},
      {TextKey::HeaderProxyPicking,
       "Direct connection is blocked — picking a proxy. Keep this window open.",
       "Прямое соединение заблокировано — подбираем прокси. Не закрывайте окно."},
      {TextKey::UnitBarFew, "bars", "бара"},
      {TextKey::NotificationsClearAll, "Clear all", "Очистить"},
      {TextKey::ScreenerStatusReduced, "reduced", "уменьш."},
      {TextKey::RudeTagHasFutures, "has-futures", "с фьюч."},
      {TextKey::PaneSettingHintLargeVolume,
       "Levels with volume ≥ this value are highlighted with the large-volume colour. 0 — off.",
       "Уровни с объёмом ≥ этого значения подсвечиваются цветом большого объёма. 0 — выключено."},
      {TextKey::SettingsTabConnections, "Connections", "Подключения"},
      {TextKey::TableQuantity, "Quantity", "Объём"},
      {TextKey::TableAmount, "Amount", "Объём"},
      {TextKey::PaneSettingRight, "Right", "Справа"},
      {TextKey::PaneSettingRightSide, "Right", "Право"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(key_name(row.key)));
    EXPECT_EQ(ui_text(row.key, Language::English), row.english);
    EXPECT_EQ(ui_text(row.key, Language::Russian), row.russian);
  }
  EXPECT_EQ(ui_text(TextKey::ConnectionsTitle, Language::English), "Connections");
  EXPECT_EQ(ui_text(TextKey::BackupConnections, Language::English), "Connections");
}

TEST(TextTable, UnknownLanguageReadsAsRussian) {
  EXPECT_EQ(ui_text(TextKey::HeaderRoute, static_cast<Language>(7)), "маршрут");
  EXPECT_EQ(ui_text(TextKey::HeaderRoute, Language::English), "route");
}

TEST(TextTable, SuffixesAndSplitSentence) {
  const std::string_view start = ui_text(TextKey::BackupExportHintStart, Language::English);
  const std::string_view end = ui_text(TextKey::BackupExportHintEnd, Language::English);
  EXPECT_EQ(start.back(), ' ');
  EXPECT_NE(end.front(), ' ');
  for (Language language : {Language::English, Language::Russian}) {
    EXPECT_TRUE(ui_text(TextKey::CloudNotTradedSuffix, language).starts_with("—"));
    EXPECT_TRUE(ui_text(TextKey::CloudNoKeysSuffix, language).starts_with("—"));
    EXPECT_TRUE(ui_text(TextKey::PaneSettingManualSuffix, language).starts_with(" "));
  }
}

TEST(TextKeys, BarPlural) {
  for (std::uint64_t n : {1, 21, 101}) EXPECT_EQ(bar_count_key(n), TextKey::UnitBarOne) << n;
  for (std::uint64_t n : {2, 3, 4, 22, 104}) EXPECT_EQ(bar_count_key(n), TextKey::UnitBarFew) << n;
  for (std::uint64_t n : {0, 5, 11, 12, 14, 15, 20, 111, 112})
    EXPECT_EQ(bar_count_key(n), TextKey::UnitBarMany) << n;
  EXPECT_EQ(ui_text(bar_count_key(21), Language::English), "bar");
  EXPECT_EQ(ui_text(bar_count_key(3), Language::Russian), "бара");
  EXPECT_EQ(ui_text(bar_count_key(12), Language::Russian), "баров");
}

TEST(TextKeys, PaletteFields) {
  EXPECT_EQ(ui_text(palette_field_label_key(0), Language::English), "Window background");
  EXPECT_EQ(ui_text(palette_field_hint_key(0), Language::English),
            "Main window background, title bar, welcome screen");
  EXPECT_EQ(ui_text(palette_field_label_key(24), Language::English), "Neutral");
  EXPECT_EQ(ui_text(palette_field_hint_key(24), Language::English),
            "Zero PnL, neutral table cells");
  EXPECT_EQ(palette_field_label_key(22), TextKey::PaletteLongBidUp);
  EXPECT_EQ(palette_field_hint_key(13), TextKey::PaletteTextAccentHint);
  EXPECT_EQ(palette_group_key(0), TextKey::PaletteGroupSurfaces);
  EXPECT_EQ(palette_group_key(5), TextKey::PaletteGroupMarket);
}

TEST(TextKeys, ComputedRuns) {
  EXPECT_EQ(tf_alarm_interval_key(0), TextKey::GeneralAlarm15m);
  EXPECT_EQ(tf_alarm_interval_key(3), TextKey::GeneralAlarm4h);
  EXPECT_EQ(cancel_button_position_key(1), TextKey::PaneSettingRight);
  EXPECT_EQ(sml_order_type_key(1), TextKey::PaneSettingMarket);
  EXPECT_EQ(limit_order_position_key(0), TextKey::PaneSettingCenter);
  EXPECT_EQ(limit_order_position_key(1), TextKey::PaneSettingRightSide);
  EXPECT_EQ(cluster_render_mode_key(1), TextKey::ClusterDelta);
  EXPECT_EQ(cluster_render_mode_key(2), TextKey::ClusterBidTimesAsk);
  EXPECT_EQ(ui_text(screener_mode_key(0), Language::Russian), "Brush");
  EXPECT_EQ(ui_text(screener_mode_key(2), Language::English), "Prints IP");
  EXPECT_EQ(ui_text(cloud_panel_state_key(3), Language::Russian), "ошибка");
  EXPECT_EQ(cloud_keys_action_key(1), TextKey::CloudKeysRemoved);
  EXPECT_EQ(update_button_key(true), TextKey::HeaderUpdating);
  EXPECT_EQ(trading_lock_key(false), TextKey::HeaderLockTrading);
  EXPECT_EQ(trading_lock_key(true), TextKey::HeaderUnlockTrading);
  EXPECT_EQ(volume_toggle_key(true), TextKey::PaneHideVolume);
  EXPECT_EQ(local_api_open_failure_key(false), TextKey::LocalApiNotConnected);
  EXPECT_EQ(local_api_open_failure_key(true), TextKey::LocalApiTickerNotFound);
  EXPECT_EQ(cloud_request_failure_key(false), TextKey::CloudLinkFirst);
  EXPECT_EQ(cloud_request_failure_key(true), TextKey::CloudDeviceUnknown);
  EXPECT_EQ(kCloudNotificationTitle, "Cloud");
  EXPECT_EQ(settings_section_title_key(0), TextKey::SettingsTabTrading);
  EXPECT_EQ(settings_section_title_key(2), TextKey::SettingsTabPrints);
  // Past the end of a run reads as its last key.
  EXPECT_EQ(tf_alarm_interval_key(200), TextKey::GeneralAlarm4h);
  EXPECT_EQ(palette_field_hint_key(99), TextKey::PaletteNeutralHint);
}

TEST(TextKeys, ThemeComponentsInEditorOrder) {
  EXPECT_EQ(theme_component_key(0), TextKey::ThemeComponentPrimaryButton);
  EXPECT_EQ(theme_component_key(27), TextKey::ThemeComponentBookColors);
  EXPECT_EQ(theme_component_key(31), TextKey::ThemeComponentChartColors);
  EXPECT_EQ(theme_component_key(36), TextKey::ThemeComponentMarketChips);
  const std::set<TextKey> distinct(kThemeComponentKeys.begin(), kThemeComponentKeys.end());
  EXPECT_EQ(distinct.size(), kThemeComponentCount);
  for (TextKey key : kThemeComponentKeys) {
    EXPECT_TRUE(key_name(key).starts_with("ThemeComponent")) << key_name(key);
  }
}

}  // namespace
}  // namespace vantrell::gui::text

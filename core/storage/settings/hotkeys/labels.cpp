#include "core/storage/settings/hotkeys/labels.h"

#include <array>
#include <utility>

namespace vantrell::core::storage::settings::hotkeys {

namespace {

using Label = std::pair<std::string_view, std::string_view>;  // English, Russian

constexpr std::array<Label, kCommonHotkeyCount> kCommon = {{
    {"Center Order Books", "Центрировать стаканы"},
    {"Cancel All Limit Orders", "Отменить все лимитки"},
    {"Close All Positions", "Закрыть все позиции"},
    {"Copy Ticker", "Копировать тикер"},
    {"Paste Ticker", "Вставить тикер"},
    {"Equalize pane widths", "Централизировать ширину окон"},
}};

constexpr std::array<Label, kTabHotkeyCount> kTab = {{
    {"New", "Новая"},
    {"Next", "Следующая"},
    {"Previous", "Предыдущая"},
    {"Rename", "Переименовать"},
    {"Close", "Закрыть"},
    {"Hide/Show Tabs", "Скрыть/Показать вкладки"},
}};

constexpr std::array<Label, kPaneHotkeyCount> kPane = {{
    {"Split Horizontally", "Разделить горизонтально"},
    {"Split Vertically", "Разделить вертикально"},
    {"Maximize/Restore", "Развернуть/Восстановить"},
    {"Close", "Закрыть"},
}};

constexpr std::array<Label, kOrderBookHotkeyCount> kOrderBook = {{
    {"Buy Market", "Покупка по рынку"},
    {"Sell Market", "Продажа по рынку"},
    {"Buy Limit @ Best Bid", "Покупка лимит @ лучший Bid"},
    {"Sell Limit @ Best Ask", "Продажа лимит @ лучший Ask"},
    {"Buy Limit Before Best Bid", "Покупка лимит перед лучшим Bid"},
    {"Sell Limit Before Best Ask", "Продажа лимит перед лучшим Ask"},
    {"Reverse Position", "Развернуть позицию"},
    {"Cancel Last Limit Order", "Отменить последнюю лимитку"},
    {"Cancel All Limit Orders", "Отменить все лимитки"},
    {"Full Volume Exit (Hold)", "Весь объём на выход (удерживать)"},
    {"Close Position (Market)", "Закрыть позицию по рынку"},
    {"Place SL/TP (Market)", "Поставить SL/TP (рынок)"},
    {"Place Stop Limit", "Поставить Stop Limit"},
    {"Place Stop Market", "Поставить Stop Market"},
    {"Place Trailing Stop", "Поставить Trailing Stop"},
    {"Cancel All SL/TP", "Отменить все SL/TP"},
    {"Scale (Hold)", "Сжатие (удерживать)"},
    {"Increase Scale", "Увеличить сжатие"},
    {"Decrease Scale", "Уменьшить сжатие"},
    {"Increase Scale 100x", "Увеличить сжатие ×100"},
    {"Decrease Scale 100x", "Уменьшить сжатие ×100"},
    {"Volume Fill Scale (Hold)", "Регулятор объёма (удерживать)"},
    {"Toggle Cluster", "Включить/выключить кластер"},
    {"Reset Instrument", "Сбросить инструмент"},
    {"Horizontal Level", "Горизонтальный уровень"},
    {"Signal Level", "Сигнальный уровень"},
    {"Clear All Levels", "Удалить все уровни"},
    {"Clear Horizontal Level", "Удалить горизонтальный уровень"},
    {"Clear Signal Level", "Удалить сигнальный уровень"},
    {"Place SL/TP (Market)", "Поставить SL/TP (рынок)"},
    {"Dynamic Ruler", "Динамичная линейка"},
    {"Toggle level", "Уровень (поставить/убрать)"},
    {"Toggle signal level", "Сигнальный уровень (поставить/убрать)"},
    {"SML level", "SML-уровень (поставить/убрать)"},
}};

constexpr std::array<Label, kChartHotkeyCount> kChart = {{
    {"Time Frame 1m", "Таймфрейм 1m"},
    {"Time Frame 5m", "Таймфрейм 5m"},
    {"Time Frame 15m", "Таймфрейм 15m"},
    {"Time Frame 30m", "Таймфрейм 30m"},
    {"Time Frame 1h", "Таймфрейм 1h"},
    {"Time Frame 4h", "Таймфрейм 4h"},
    {"Time Frame 1d", "Таймфрейм 1d"},
    {"Next Time Frame", "Следующий таймфрейм"},
    {"Previous Time Frame", "Предыдущий таймфрейм"},
    {"Toggle Volume", "Переключить объём"},
}};

const Label& label_of(const HotkeyType& type) {
  const std::size_t i = type.action_index();
  switch (type.group()) {
    case HotkeysGroup::Common:
      return kCommon[i];
    case HotkeysGroup::Tab:
      return kTab[i];
    case HotkeysGroup::Pane:
      return kPane[i];
    case HotkeysGroup::OrderBook:
      return kOrderBook[i];
    case HotkeysGroup::Chart:
      return kChart[i];
  }
  return kCommon[0];
}

}  // namespace

std::string_view hotkey_label(const HotkeyType& type, records::Language language) {
  const Label& l = label_of(type);
  return language == records::Language::Russian ? l.second : l.first;
}

}  // namespace vantrell::core::storage::settings::hotkeys

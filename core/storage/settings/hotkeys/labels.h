#pragma once
// The texts that the hotkeys dialog shows for each action, in English and in Russian.
#include <string_view>

#include "core/records/stored_enums.h"
#include "core/storage/settings/hotkeys/hotkeys.h"

namespace vantrell::core::storage::settings::hotkeys {

// The retired PlaceTakeProfitMarket shows the labels of PlaceStopLossMarket.
std::string_view hotkey_label(const HotkeyType& type, records::Language language);

}  // namespace vantrell::core::storage::settings::hotkeys

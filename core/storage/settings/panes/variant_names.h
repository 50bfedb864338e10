#pragma once
// Small enums of the stored UI state that are stored by variant name. The settings dialog's
// section, `SettingsModalType`, is declared with the dialog state in
// core/storage/ui_state/modals.h.
#include <boost/describe/enum.hpp>

#include <cstdint>

#include "base/serde/record.h"

namespace vantrell::core::storage::settings::panes {

// The tab shown in a financial-results pane ("Finres" with a lower-case r, unlike the pane
// kind "FinRes").
enum class FinResTab : std::uint8_t { Finres, Positions, Orders, Trades, Statistics };
BOOST_DESCRIBE_ENUM(FinResTab, Finres, Positions, Orders, Trades, Statistics)
inline void serde_record(serde::EnumBuilder<FinResTab>& e) {
  e.name("FinResTab");
}

}  // namespace vantrell::core::storage::settings::panes

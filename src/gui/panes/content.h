#pragma once
// What a pane's content view shows: the chooser of an empty pane, one of the shared states
// (loading, not found, not on spot, spread loading) or the body of its kind. Pure.
#include <string_view>
#include <vector>

#include "src/gui/panes/pane.h"

namespace vantrell::gui::panes {

enum class ContentState : std::uint8_t {
  Chooser,
  Loading,
  NotFound,
  NotOnSpot,
  SpreadLoading,
  Body,
};

ContentState content_state(const PaneContent& content);

// The texts of the shared states.
inline constexpr std::string_view kLoadingText = "Loading…";
inline constexpr std::string_view kSpreadLoadingText = "Загрузка спреда…";
// The not-on-spot text of an order-book or chart pane.
std::string_view not_on_spot_text(PaneKind kind, Language language);

// The chooser's rows: the offered kinds two to a row; a shorter last row keeps the width of
// the others through a filler.
std::vector<std::vector<PaneKind>> chooser_rows();

// Chooser layout constants.
inline constexpr float kChooserButtonHeight = 82.0f;
inline constexpr float kChooserButtonPadding = 12.0f;
inline constexpr float kChooserSpacing = 12.0f;
inline constexpr float kChooserMaxWidth = 360.0f;
inline constexpr float kChooserOuterPadding = 20.0f;
inline constexpr float kChooserIconSize = 28.0f;
inline constexpr float kChooserTitleSize = 13.0f;

}  // namespace vantrell::gui::panes

#pragma once
// The notifications panel: floats over the window's top right corner with a header (title and
// close cross), three category tabs, the selected category's notifications newest first (level
// mark, local time, title, message) or the empty text, and the clear-all button; grips along
// its left and bottom edges and at the bottom-left corner resize it. Drawn from a copy of the
// history taken under its read lock; the view changes nothing and returns its messages.
//
// Light header: no ImGui.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <variant>
#include <vector>

#include "src/gui/geometry/pane_grid.h"
#include "src/gui/labels/notifications.h"
#include "src/gui/text/text.h"
#include "src/gui/widget/callbacks.h"
#include "src/gui/widget/fonts.h"
#include "src/storage/theme/styles.h"

namespace vantrell::gui::widget {

namespace notifications_panel {

struct SelectCategory {
  labels::NotificationCategory category = labels::NotificationCategory::System;
  friend bool operator==(const SelectCategory&, const SelectCategory&) = default;
};
struct ClearAll {
  friend bool operator==(const ClearAll&, const ClearAll&) = default;
};
struct Close {
  friend bool operator==(const Close&, const Close&) = default;
};

// The resize grips: the panel hangs from the window's top right corner, so it grows to the
// left and downwards.
enum class Grip : std::uint8_t { Left, Bottom, BottomLeft };

// The size the panel takes after a grip moved (logical units, minimums applied).
struct Resize {
  Grip grip = Grip::Left;
  labels::PanelSize size;
  friend bool operator==(const Resize& a, const Resize& b) {
    return a.grip == b.grip && a.size.width == b.size.width && a.size.height == b.size.height;
  }
};

}  // namespace notifications_panel

using NotificationsPanelMessage =
    std::variant<notifications_panel::SelectCategory, notifications_panel::ClearAll,
                 notifications_panel::Close, notifications_panel::Resize>;

// What the application keeps of the open panel.
struct NotificationsPanelState {
  labels::NotificationCategory selected = labels::NotificationCategory::System;
  labels::PanelOffset offset;
};

// Geometry, in logical units.
inline constexpr float kNotificationsPanelPadding = 12.0f;
inline constexpr float kNotificationsPanelRadius = 6.0f;
inline constexpr float kNotificationsPanelBorder = 1.0f;
inline constexpr float kNotificationTabSpacing = 4.0f;
inline constexpr float kNotificationTabPaddingV = 4.0f;
inline constexpr float kNotificationTabPaddingH = 10.0f;
inline constexpr float kNotificationLineSpacing = 6.0f;
inline constexpr float kNotificationEmptyPadding = 30.0f;
inline constexpr float kNotificationsCloseButton = 20.0f;
inline constexpr float kNotificationsCloseIcon = 16.0f;
// Text sizes.
inline constexpr float kNotificationsTitleSize = 13.0f;
inline constexpr float kNotificationTabTextSize = 13.0f;
inline constexpr float kNotificationMarkSize = 11.0f;
inline constexpr float kNotificationTitleSize = 13.0f;
inline constexpr float kNotificationTimeSize = 11.0f;
inline constexpr float kNotificationMessageSize = 12.0f;
inline constexpr float kNotificationsEmptySize = 13.0f;
inline constexpr float kNotificationsClearSize = 12.0f;

struct GripRect {
  notifications_panel::Grip grip;
  geometry::Rect rect;
};

struct NotificationsPanelLayout {
  geometry::Rect panel;
  std::array<GripRect, 3> grips{};
};

// The panel inside `window` (the area it floats over): the placement rule's margins from the
// top right corner and its size; the grips lie inside the panel along its left and bottom
// edges, the corner grip where they meet.
NotificationsPanelLayout notifications_panel_layout(geometry::Rect window,
                                                    labels::PanelOffset offset,
                                                    std::optional<labels::PanelSize> stored_size);

// The size after grip `grip` moved by (dx, dy): the left edge grows the width leftwards, the
// bottom edge the height downwards; never below the placement rule's minimum of 280 x 240.
labels::PanelSize resized_panel_size(notifications_panel::Grip grip, labels::PanelSize current,
                                     float dx, float dy);

// The close icon: an X drawn as two strokes inside a square box, laid out on a 24-unit grid
// (strokes from 5.7 to 18.3, 2 units thick) and scaled to the box.
struct CrossStroke {
  geometry::Point from;
  geometry::Point to;
};
struct CloseCross {
  std::array<CrossStroke, 2> strokes{};
  float thickness = 0;
};
CloseCross close_cross(geometry::Rect box);

// The colour of a level's mark: 0 information, 1 warning, 2 and above error.
storage::theme::Color notification_level_color(const storage::theme::ThemeStyles& theme,
                                               std::uint8_t level);

// A category tab's look: the theme's active tab colours when selected, the inactive ones
// otherwise, the hover colours under the pointer; radius 4.
ButtonStyle notification_category_tab_style(const storage::theme::ThemeStyles& theme, bool selected,
                                            ButtonStatus status);

// What the panel reads.
struct NotificationsPanelInput {
  const storage::theme::ThemeStyles& theme;
  text::Language language = text::Language::English;
  std::optional<labels::PanelSize> stored_size;
  NotificationsPanelState state;
  const labels::NotificationHistory& history = labels::notification_history();
};

// Draws a category tab at the toolkit's cursor: the label at size 13 padded 4 by 10; returns
// the selection message when pressed.
std::optional<NotificationsPanelMessage> notification_category_tab(
    const storage::theme::ThemeStyles& theme, std::string_view label,
    labels::NotificationCategory category, labels::NotificationCategory selected,
    FontProvider& fonts, float scale);

// Draws the panel as its own toolkit window over the current viewport and returns the
// messages its widgets sent this frame.
std::vector<NotificationsPanelMessage> notifications_panel_view(const NotificationsPanelInput& in,
                                                                FontProvider& fonts, float scale);

}  // namespace vantrell::gui::widget

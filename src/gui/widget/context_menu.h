#pragma once
// The content of a context menu: its items as rows (an optional 14-wide check cell and the
// label, padded 5), stacked with no spacing in a column as wide as the widest row, inside a
// padded box with the menu's background. Built once per open menu; the messages of the items
// are produced while the content is built. Light header: no ImGui.
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "src/gui/geometry/pane_grid.h"
#include "src/storage/theme/color.h"

namespace vantrell::gui::widget {

inline constexpr float kMenuItemPadding = 5.0f;
inline constexpr float kMenuPadding = 5.0f;
inline constexpr float kMenuRadius = 3.0f;
inline constexpr float kMenuHoverRadius = 3.0f;
inline constexpr float kMenuCheckCell = 14.0f;
inline constexpr float kMenuCheckMark = 12.0f;
inline constexpr float kMenuCheckSpacing = 2.0f;
inline constexpr float kMenuLineHeight = 1.3f;

// ---- Opening and closing ------------------------------------------------------------
//
// A context menu wraps an element: a right press on it opens the menu at the cursor, and the
// open menu floats above everything until Escape, a left release (after the click reached the
// item), a press outside it or a window resize closes it. Events reach the open menu (the
// overlay) first, then the wrapped element.

struct ContextMenuState {
  geometry::Point position;
  bool open = false;
  friend bool operator==(const ContextMenuState&, const ContextMenuState&) = default;
};

enum class MenuEvent : std::uint8_t {
  LeftPress,
  RightPress,
  TouchPress,
  LeftRelease,
  EscapePressed,
  WindowResized,
  Other,
};

struct MenuEventOutcome {
  bool to_menu = false;   // the event goes on to the menu's items
  bool captured = false;  // the event stops here
};

// The open menu's handling of one event; `menu` is the menu's rectangle, `cursor` none when
// the position is not known. A closed menu lets everything through.
MenuEventOutcome context_menu_overlay_event(ContextMenuState& state, MenuEvent event,
                                            std::optional<geometry::Point> cursor,
                                            const geometry::Rect& menu);

// The wrapped element's handling of one event that the overlay did not capture: a right press
// inside `bounds` moves the anchor to the cursor and flips the menu open or closed. Returns
// whether the event was captured.
bool context_menu_widget_event(ContextMenuState& state, MenuEvent event,
                               std::optional<geometry::Point> cursor,
                               const geometry::Rect& bounds);

// Where a menu of `size` opens for `anchor` in a window of `window`: per axis at the anchor,
// or ending at it when it would leave the window, never before the window's edge.
geometry::Point context_menu_position(geometry::Point anchor, geometry::Point size,
                                      geometry::Point window);

template <typename M>
struct MenuItem {
  std::string label;
  std::shared_ptr<std::function<M()>> action;
  bool checked = false;
};

enum class MenuCheck : std::uint8_t { None, Checked, EmptyCell };

template <typename M>
struct MenuRow {
  std::string label;
  MenuCheck check = MenuCheck::None;
  M message;
};

template <typename M>
struct MenuContent {
  std::vector<MenuRow<M>> rows;
};

template <typename M>
struct Menu {
  std::vector<MenuItem<M>> items;
  bool show_checks = false;
  storage::theme::Color background;
  storage::theme::Color hover;
  storage::theme::Color text;
  std::optional<MenuContent<M>> content;  // dropped by the widget when the menu closes
};

// Builds the content into the menu's cache unless it is already there.
template <typename M>
void ensure_menu_content(Menu<M>& menu) {
  if (menu.content) return;
  MenuContent<M> content;
  content.rows.reserve(menu.items.size());
  for (const MenuItem<M>& item : menu.items) {
    MenuCheck check = MenuCheck::None;
    if (menu.show_checks) check = item.checked ? MenuCheck::Checked : MenuCheck::EmptyCell;
    content.rows.push_back(MenuRow<M>{item.label, check, (*item.action)()});
  }
  menu.content = std::move(content);
}

// The laid-out menu: the size of each row and of the whole box, from label sizes.
struct MenuGeometry {
  float row_width = 0;  // every row takes the widest row's width
  std::vector<float> row_heights;
  float label_x = kMenuItemPadding;  // label start inside a row
  float width = 0;                   // the whole box with its padding
  float height = 0;
};

// `label_sizes` are the measured (width, height) of the labels in row order.
MenuGeometry layout_menu(const std::vector<std::pair<float, float>>& label_sizes, bool show_checks);

class FontProvider;

// One row as the drawing sees it.
struct MenuRowView {
  std::string_view label;
  MenuCheck check = MenuCheck::None;
};

// Draws the menu box at the current cursor position (toolkit units scaled by `scale`) and
// returns the index of the row pressed this frame.
std::optional<std::size_t> draw_menu(const std::vector<MenuRowView>& rows,
                                     const storage::theme::Color& background,
                                     const storage::theme::Color& hover,
                                     const storage::theme::Color& text, FontProvider& fonts,
                                     float scale);

// Draws an open menu from its cached content (built first when missing) and returns the
// message of the row pressed.
template <typename M>
std::optional<M> draw_open_menu(Menu<M>& menu, FontProvider& fonts, float scale) {
  ensure_menu_content(menu);
  std::vector<MenuRowView> rows;
  rows.reserve(menu.content->rows.size());
  for (const MenuRow<M>& row : menu.content->rows) rows.push_back({row.label, row.check});
  const auto pressed = draw_menu(rows, menu.background, menu.hover, menu.text, fonts, scale);
  if (!pressed) return std::nullopt;
  return menu.content->rows[*pressed].message;
}

}  // namespace vantrell::gui::widget

#pragma once
// The colours of the window shell (title bar, status row, tab area) taken from the active
// theme's styles, and the interface language the views draw in. Light header: no ImGui.
#include "src/gui/app/app.h"
#include "src/gui/text/text.h"
#include "src/storage/theme/styles.h"

namespace vantrell::gui::view {

using storage::theme::Color;

struct ShellColors {
  Color window_background;
  Color title_bar;
  Color divider;
  Color clock;
  Color text;
  Color text_dim;
  Color tab_area;
};

ShellColors shell_colors(const storage::theme::ThemeStyles& styles);

// The styles the views draw with: the App's active theme, or the built-in "Dark" theme while
// no theme was loaded (an App built by hand).
const storage::theme::ThemeStyles& effective_styles(const app::App& app);

// The language of the views: the settings' `language`, unless a caller (a screenshot of
// both languages) set one on the GUI thread; clear_view_language() returns to the settings.
text::Language view_language(const app::App& app);
text::Language view_language();
void set_view_language(text::Language language);
void clear_view_language();

}  // namespace vantrell::gui::view

#include "src/gui/view/shell_colors.h"

#include <optional>

#include "src/storage/theme/builtin.h"

namespace vantrell::gui::view {

using storage::theme::StyleKey;

ShellColors shell_colors(const storage::theme::ThemeStyles& s) {
  const auto& p = s.palette;
  return ShellColors{
      .window_background = p.surface_base,
      .title_bar = s[StyleKey::HeaderBackground],
      .divider = p.border,
      .clock = s[StyleKey::HeaderClock],
      .text = p.text_primary,
      .text_dim = p.text_muted,
      .tab_area = p.surface_base,
  };
}

const storage::theme::ThemeStyles& effective_styles(const app::App& app) {
  static const storage::theme::ThemeStyles kEmpty{};
  if (!(app.theme.styles == kEmpty)) return app.theme.styles;
  static const storage::theme::ThemeStyles kDark = [] {
    auto source = storage::theme::builtin_theme(storage::theme::kDefaultThemeName);
    return storage::theme::resolve_theme(source ? *source : storage::theme::ThemeSource{});
  }();
  return kDark;
}

namespace {
std::optional<text::Language> g_language;
}  // namespace

text::Language view_language(const app::App& app) {
  if (g_language) return *g_language;
  return static_cast<text::Language>(app.config.general.language);
}
text::Language view_language() {
  return g_language.value_or(text::Language::English);
}
void set_view_language(text::Language language) {
  g_language = language;
}
void clear_view_language() {
  g_language.reset();
}

}  // namespace vantrell::gui::view

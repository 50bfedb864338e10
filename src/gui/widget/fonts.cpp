#include "src/gui/widget/fonts.h"

#include <imgui.h>

namespace vantrell::gui::widget {

ScopedFont::ScopedFont(FontHandle handle) {
  if (handle) {
    ImGui::PushFont(static_cast<ImFont*>(handle.font));
    pushed_ = true;
  }
}

ScopedFont::~ScopedFont() {
  if (pushed_) ImGui::PopFont();
}

}  // namespace vantrell::gui::widget

#include "src/gui/widget/tooltip.h"

#include <imgui.h>
#include <imgui_internal.h>

namespace vantrell::gui::widget {

void delayed_tooltip(ViewMemory& memory, std::string_view text, std::chrono::nanoseconds delay) {
  // Items without an id of their own (plain text) are told apart by their tooltip text.
  ImGuiID id = ImGui::GetCurrentContext()->LastItemData.ID;
  if (id == 0) id = ImGui::GetID(text.data(), text.data() + text.size());
  const bool hovered = ImGui::IsItemHovered();
  if (!memory.hover_elapsed(id, hovered, delay)) return;
  ImGui::BeginTooltip();
  ImGui::TextUnformatted(text.data(), text.data() + text.size());
  ImGui::EndTooltip();
}

}  // namespace vantrell::gui::widget

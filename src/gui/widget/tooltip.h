#pragma once
// Tooltips shown after the pointer rests on the last drawn item.
#include <chrono>
#include <string_view>

#include "src/gui/widget/view_memory.h"

namespace vantrell::gui::widget {

inline constexpr std::chrono::milliseconds kTooltipDelay{400};

// Call right after drawing the item. Shows `text` once the pointer has rested on the item
// for `delay`; the hover timer lives in `memory`.
void delayed_tooltip(ViewMemory& memory, std::string_view text,
                     std::chrono::nanoseconds delay = kTooltipDelay);

}  // namespace vantrell::gui::widget

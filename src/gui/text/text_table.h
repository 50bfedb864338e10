#pragma once

// The constant text columns, one entry per key in key order. Internal to the text folder:
// callers go through text.h.

#include <array>
#include <string_view>

#include "src/gui/text/text_key.h"

namespace vantrell::gui::text::detail {

extern const std::array<std::string_view, kTextKeyCount> kEnglish;
extern const std::array<std::string_view, kTextKeyCount> kRussian;
extern const std::array<std::string_view, kTextKeyCount> kKeyNames;

}  // namespace vantrell::gui::text::detail

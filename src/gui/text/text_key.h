#pragma once

// The text keys, generated from the one list of texts (text_list.inc).

#include <cstddef>
#include <cstdint>

namespace vantrell::gui::text {

// Every text the interface shows in its own words. The numbering follows the list and
// matters only for the runs that callers address by another value (see text.h); everywhere
// else a key is named.
enum class TextKey : std::uint16_t {
#define X(key, english, russian) key,
#include "src/gui/text/text_list.inc"
#undef X
};

inline constexpr std::size_t kTextKeyCount = 0
#define X(key, english, russian) +1
#include "src/gui/text/text_list.inc"
#undef X
    ;

}  // namespace vantrell::gui::text

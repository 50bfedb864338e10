// The text columns and the key names, generated from the one list of texts (text_list.inc).

#include "src/gui/text/text_table.h"

namespace vantrell::gui::text::detail {

constinit const std::array<std::string_view, kTextKeyCount> kEnglish = {
#define X(key, english, russian) std::string_view(english),
#include "src/gui/text/text_list.inc"
#undef X
};

constinit const std::array<std::string_view, kTextKeyCount> kRussian = {
#define X(key, english, russian) std::string_view(russian),
#include "src/gui/text/text_list.inc"
#undef X
};

constinit const std::array<std::string_view, kTextKeyCount> kKeyNames = {
#define X(key, english, russian) std::string_view(#key),
#include "src/gui/text/text_list.inc"
#undef X
};

}  // namespace vantrell::gui::text::detail

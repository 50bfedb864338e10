#pragma once
// Unicode blanks (the White_Space property: ASCII blanks, U+0085, U+00A0, U+1680,
// U+2000..U+200A, U+2028, U+2029, U+202F, U+205F, U+3000) around a text, as the lenient
// decimal readers trim them.
#include <string_view>

namespace vantrell::serde {

// `text` without the Unicode blanks at either end.
std::string_view trim_unicode_blanks(std::string_view text);

}  // namespace vantrell::serde

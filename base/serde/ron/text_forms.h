#pragma once

// Text forms shared by the RON and YAML writers: shortest round-trip float texts and the
// escaping of RON strings.

#include <string>
#include <string_view>

namespace vantrell {

// The shortest decimal text that reads back to the same value, never in exponent form, with
// ".0" appended to whole numbers: 0.5 -> "0.5", 1 -> "1.0", 1e20 -> "100000000000000000000.0".
// Not-a-number is "NaN" ("-NaN" with the sign bit set), infinities "inf" and "-inf".
std::string ron_float_text(double value);
std::string ron_float_text(float value);

// The shortest round-trip text in the usual YAML form: "0.5", "1.0", "1e20", "1.5e-7";
// ".nan", ".inf", "-.inf".
std::string yaml_float_text(double value);
std::string yaml_float_text(float value);

// Appends `text` between double quotes with RON's escapes: \" \' \\ \0 \t \n \r, and \u{..}
// for other control and format characters.
void append_ron_string(std::string& out, std::string_view text);
// Appends a char literal 'c' with the same escapes.
void append_ron_char(std::string& out, char32_t c);

}  // namespace vantrell

#include "base/log/field.h"

#include <cmath>

namespace vantrell {

std::string float_text(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
  std::string text = fmt::format("{}", value);
  auto e = text.find('e');
  if (e != std::string::npos) {
    // fmt writes 1e+20; the logs show 1e20.
    if (e + 1 < text.size() && text[e + 1] == '+') text.erase(e + 1, 1);
    return text;
  }
  if (text.find('.') == std::string::npos) text += ".0";
  return text;
}

std::string field_value_text(const FieldValue& value) {
  return std::visit(
      [](const auto& v) -> std::string {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, std::string>) {
          return debug_quote(v);
        } else if constexpr (std::is_same_v<V, bool>) {
          return v ? "true" : "false";
        } else if constexpr (std::is_same_v<V, double>) {
          return float_text(v);
        } else if constexpr (std::is_same_v<V, DisplayText> || std::is_same_v<V, DebugText>) {
          return v.text;
        } else {
          return fmt::format("{}", v);
        }
      },
      value);
}

std::string field_plain_text(const FieldValue& value) {
  if (const auto* s = std::get_if<std::string>(&value)) return *s;
  return field_value_text(value);
}

}  // namespace vantrell

#pragma once
// A string as a JSON string literal: the quotes, `\" \\ \n \r \t \b \f` and `\u00xx` for the
// other control characters; every other byte (UTF-8 included) is copied as it is. The JSON
// writer, the JSON log lines and the REST log texts all quote through this one function.
#include <cstddef>
#include <string>
#include <string_view>

namespace vantrell::serde {

inline void append_json_string(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  std::size_t run = 0;  // start of the bytes not copied yet
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    const char* esc = nullptr;
    switch (c) {
      case '"':
        esc = "\\\"";
        break;
      case '\\':
        esc = "\\\\";
        break;
      case '\n':
        esc = "\\n";
        break;
      case '\r':
        esc = "\\r";
        break;
      case '\t':
        esc = "\\t";
        break;
      case '\b':
        esc = "\\b";
        break;
      case '\f':
        esc = "\\f";
        break;
      default:
        if (c >= 0x20) continue;
    }
    out.append(text.substr(run, i - run));
    run = i + 1;
    if (esc) {
      out += esc;
    } else {
      out += "\\u00";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  out.append(text.substr(run));
  out += '"';
}

}  // namespace vantrell::serde

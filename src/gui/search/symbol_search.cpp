#include "src/gui/search/symbol_search.h"

#include <cstdint>

namespace vantrell::gui::search {

namespace {

// The next code point of UTF-8 text, or nothing for a byte that starts no valid sequence
// (the byte is then skipped).
std::uint32_t next_code_point(std::string_view s, std::size_t& i, bool& valid) {
  auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char b0 = byte(i);
  valid = true;
  if (b0 < 0x80) {
    ++i;
    return b0;
  }
  std::size_t len = (b0 & 0xE0) == 0xC0 ? 2 : (b0 & 0xF0) == 0xE0 ? 3 : (b0 & 0xF8) == 0xF0 ? 4 : 0;
  if (len == 0 || i + len > s.size()) {
    valid = false;
    ++i;
    return 0;
  }
  std::uint32_t cp = b0 & (0x7F >> len);
  for (std::size_t k = 1; k < len; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) {
      valid = false;
      ++i;
      return 0;
    }
    cp = (cp << 6) | (byte(i + k) & 0x3F);
  }
  i += len;
  return cp;
}

// Lower case, as far as it matters here: the result is only kept when it is an ASCII letter
// or digit or a Cyrillic letter of the layout map.
std::uint32_t lower(std::uint32_t c) {
  if (c >= 'A' && c <= 'Z') return c + 32;
  if (c >= 0x410 && c <= 0x42F) return c + 0x20;  // А..Я
  if (c >= 0x400 && c <= 0x40F) return c + 0x50;  // Ѐ..Џ, І among them
  if (c == 0x130) return 'i';                     // İ lower-cases to i and a combining dot
  if (c == 0x212A) return 'k';                    // the Kelvin sign
  return c;
}

// The Latin letter on the key of a Cyrillic letter of the Russian (and Ukrainian) layout.
char layout_letter(std::uint32_t c) {
  switch (c) {
    case 0x430:
      return 'f';  // а
    case 0x432:
      return 'd';  // в
    case 0x433:
      return 'u';  // г
    case 0x434:
      return 'l';  // д
    case 0x435:
      return 't';  // е
    case 0x437:
      return 'p';  // з
    case 0x438:
      return 'b';  // и
    case 0x439:
      return 'q';  // й
    case 0x43A:
      return 'r';  // к
    case 0x43B:
      return 'k';  // л
    case 0x43C:
      return 'v';  // м
    case 0x43D:
      return 'y';  // н
    case 0x43E:
      return 'j';  // о
    case 0x43F:
      return 'g';  // п
    case 0x440:
      return 'h';  // р
    case 0x441:
      return 'c';  // с
    case 0x442:
      return 'n';  // т
    case 0x443:
      return 'e';  // у
    case 0x444:
      return 'a';  // ф
    case 0x446:
      return 'w';  // ц
    case 0x447:
      return 'x';  // ч
    case 0x448:
      return 'i';  // ш
    case 0x449:
      return 'o';  // щ
    case 0x44B:
      return 's';  // ы
    case 0x44C:
      return 'm';  // ь
    case 0x44F:
      return 'z';  // я
    case 0x456:
      return 's';  // і
    default:
      return 0;
  }
}

std::string_view trim_blanks(std::string_view s) {
  constexpr std::string_view kBlanks = " \t\r\n";
  auto b = s.find_first_not_of(kBlanks);
  if (b == std::string_view::npos) return {};
  return s.substr(b, s.find_last_not_of(kBlanks) - b + 1);
}

}  // namespace

std::string normalize_search_text(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    bool valid = false;
    std::uint32_t c = lower(next_code_point(text, i, valid));
    if (!valid) continue;
    if (char latin = layout_letter(c)) {
      out.push_back(latin);
    } else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
      out.push_back(static_cast<char>(c));
    }
  }
  return out;
}

bool symbol_matches_query(std::string_view query, std::string_view name, std::string_view base,
                          std::string_view quote) {
  query = trim_blanks(query);
  if (query.empty()) return true;
  const std::string q = normalize_search_text(query);
  if (normalize_search_text(name).starts_with(q)) return true;
  std::string pair(base);
  pair += quote;
  if (normalize_search_text(pair).starts_with(q)) return true;
  return normalize_search_text(base).starts_with(q);
}

bool symbol_matches_query(std::string_view query, const core::market::Symbol& symbol) {
  return symbol_matches_query(query, symbol.symbol, symbol.pair.base, symbol.pair.quote);
}

}  // namespace vantrell::gui::search

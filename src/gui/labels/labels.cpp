#include "src/gui/labels/labels.h"

#include <locale.h>
#include <wctype.h>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace vantrell::gui::labels {

namespace {

template <std::size_t N, class E>
std::string_view pick(const std::array<std::string_view, N>& names, E value) noexcept {
  const auto i = static_cast<std::size_t>(value);
  return i < N ? names[i] : std::string_view();
}

constexpr std::array<std::string_view, 13> kTradesColumns = {
    "Date",  "Time",     "Exchange", "Market type", "Connection", "Symbol",  "Action",
    "Price", "Quantity", "Quote",    "PnL",         "Fee",        "Funding",
};
constexpr std::array<std::string_view, 10> kPositionsColumns = {
    "Exchange", "Connection", "Symbol", "Side", "Avg Price",
    "Quantity", "Quote",      "%",      "PnL",  "Close",
};
constexpr std::array<std::string_view, 9> kBalancesColumns = {
    "Exchange", "Type", "Connection", "Asset", "Balance", "Available", "Locked", "FinRes", "Reset",
};
constexpr std::array<std::string_view, 3> kCurrencyTypes = {"Base", "Quote", "Lots"};

// ---- UTF-8 and case mapping --------------------------------------------------------------

struct Decoded {
  char32_t cp;
  std::size_t length;  // bytes; 0 for a byte that starts no valid sequence
};

Decoded decode(std::string_view s, std::size_t i) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  if (b0 < 0x80) return {b0, 1};
  std::size_t n = 0;
  char32_t cp = 0;
  char32_t min = 0;
  if ((b0 & 0xe0) == 0xc0) {
    n = 2, cp = b0 & 0x1f, min = 0x80;
  } else if ((b0 & 0xf0) == 0xe0) {
    n = 3, cp = b0 & 0x0f, min = 0x800;
  } else if ((b0 & 0xf8) == 0xf0) {
    n = 4, cp = b0 & 0x07, min = 0x10000;
  } else {
    return {0, 0};
  }
  if (i + n > s.size()) return {0, 0};
  for (std::size_t k = 1; k < n; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xc0) != 0x80) return {0, 0};
    cp = (cp << 6) | (b & 0x3f);
  }
  if (cp < min || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return {0, 0};
  return {cp, n};
}

void encode(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xc0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3f)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xe0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3f)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3f)));
  } else {
    out.push_back(static_cast<char>(0xf0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3f)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3f)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3f)));
  }
}

// The C library's Unicode character tables, independent of the user's locale.
locale_t unicode_ctype() {
  static const locale_t loc = [] {
    locale_t l = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    if (!l) l = newlocale(LC_CTYPE_MASK, "C.utf8", static_cast<locale_t>(0));
    return l;
  }();
  return loc;
}

char32_t simple_lower(char32_t cp) {
  if (cp < 0x80) return (cp >= 'A' && cp <= 'Z') ? cp + 32 : cp;
  const locale_t loc = unicode_ctype();
  if (!loc) return cp;
  return static_cast<char32_t>(towlower_l(static_cast<wint_t>(cp), loc));
}

bool is_cased(char32_t cp) {
  if (cp < 0x80) return (cp >= 'A' && cp <= 'Z') || (cp >= 'a' && cp <= 'z');
  const locale_t loc = unicode_ctype();
  if (!loc) return false;
  const auto w = static_cast<wint_t>(cp);
  return iswupper_l(w, loc) || iswlower_l(w, loc) || towlower_l(w, loc) != w ||
         towupper_l(w, loc) != w;
}

// Marks and format characters that the final-sigma context looks through.
bool is_case_ignorable(char32_t cp) {
  return cp == '\'' || cp == '.' || cp == ':' || cp == 0x00ad || cp == 0x00b7 || cp == 0x2019 ||
         (cp >= 0x0300 && cp <= 0x036f) || (cp >= 0x200b && cp <= 0x200f);
}

}  // namespace

std::string_view trades_column_label(core::records::TradesColumn column) noexcept {
  return pick(kTradesColumns, column);
}
std::string_view positions_column_label(core::records::PositionsColumn column) noexcept {
  return pick(kPositionsColumns, column);
}
std::string_view balances_column_label(core::records::BalancesColumn column) noexcept {
  return pick(kBalancesColumns, column);
}
std::string_view currency_type_label(core::order_book::CurrencyType type) noexcept {
  return pick(kCurrencyTypes, type);
}

std::string hotkey_label(std::string_view key, bool ctrl, bool shift, bool alt) {
  std::string_view name = key;
  if (name.starts_with("Key")) name.remove_prefix(3);
  if (key.starts_with("Control") || key.starts_with("Shift") || key.starts_with("Alt")) {
    return std::string(name);
  }
  std::string out;
  if (ctrl) out += "Ctrl+";
  if (alt) out += "Alt+";
  if (shift) out += "Shift+";
  out += name;
  return out;
}

std::string pair_label(std::string_view base, std::string_view quote) {
  std::string out;
  out.reserve(base.size() + 1 + quote.size());
  out.append(base).append("/").append(quote);
  return out;
}

std::string instrument_label(std::string_view exchange_market, std::string_view base,
                             std::string_view quote) {
  std::string out(exchange_market);
  out += ": ";
  out += pair_label(base, quote);
  return out;
}

std::string unicode_lowercase(std::string_view text) {
  // Decode once, so the final-sigma rule can look both ways.
  struct Item {
    char32_t cp;
    std::string_view raw;  // the original bytes of an undecodable byte
  };
  std::vector<Item> items;
  items.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const Decoded d = decode(text, i);
    if (d.length == 0) {
      items.push_back({0xffffffff, text.substr(i, 1)});
      i += 1;
    } else {
      items.push_back({d.cp, {}});
      i += d.length;
    }
  }
  auto cased_at = [&](std::size_t k) { return items[k].raw.empty() && is_cased(items[k].cp); };
  auto ignorable_at = [&](std::size_t k) {
    return items[k].raw.empty() && is_case_ignorable(items[k].cp);
  };

  std::string out;
  out.reserve(text.size());
  for (std::size_t k = 0; k < items.size(); ++k) {
    const Item& it = items[k];
    if (!it.raw.empty()) {
      out.append(it.raw);
      continue;
    }
    if (it.cp == 0x0130) {  // capital I with dot above: i followed by the combining dot
      encode(out, 'i');
      encode(out, 0x0307);
      continue;
    }
    if (it.cp == 0x03a3) {  // capital sigma: final form at the end of a word
      bool before = false;
      for (std::size_t j = k; j-- > 0;) {
        if (ignorable_at(j)) continue;
        before = cased_at(j);
        break;
      }
      bool after = false;
      for (std::size_t j = k + 1; j < items.size(); ++j) {
        if (ignorable_at(j)) continue;
        after = cased_at(j);
        break;
      }
      encode(out, before && !after ? 0x03c2 : 0x03c3);
      continue;
    }
    encode(out, simple_lower(it.cp));
  }
  return out;
}

std::string lowercase_symbol(const core::market::SymbolPair& pair) {
  std::string out = unicode_lowercase(pair.base);
  out.push_back('_');
  out += unicode_lowercase(pair.quote);
  return out;
}

}  // namespace vantrell::gui::labels

#pragma once
// Builders of stored hotkey texts for the form tests.
#include <string>
#include <string_view>

#include "core/storage/settings/hotkeys/hotkeys.h"
#include "core/storage/settings/hotkeys/store.h"

namespace hotkeys_test {

using namespace vantrell::core::storage::settings::hotkeys;
using vantrell::core::storage::StorageFormat;

// One YAML list entry with the seven keys; `type` is the hotkey_type value as written.
inline std::string yaml_entry(std::string_view type, std::string_view key = "''",
                              std::string_view extra = "") {
  std::string s = "  - hotkey_type: " + std::string(type) +
                  "\n    key_type: Physical\n    continuous: false\n    key: " + std::string(key) +
                  "\n    ctrl: false\n    shift: false\n    alt: false\n";
  if (!extra.empty()) s += "    " + std::string(extra) + "\n";
  return s;
}

// A YAML document with the given list bodies ("" gives an empty flow sequence).
inline std::string yaml_doc(std::string_view common, std::string_view tab, std::string_view pane,
                            std::string_view order_book, std::string_view version = "3") {
  auto list = [](std::string_view name, std::string_view body) {
    return std::string(name) + (body.empty() ? ": []\n" : ":\n" + std::string(body));
  };
  return "version: " + std::string(version) + "\n" + list("common", common) + list("tab", tab) +
         list("pane", pane) + list("order_book", order_book);
}

inline HotkeyList order_book_entries(const HotkeyList& list) {
  HotkeyList out;
  for (const Hotkey& h : list) {
    if (h.hotkey_type.group() == HotkeysGroup::OrderBook) out.push_back(h);
  }
  return out;
}

}  // namespace hotkeys_test

namespace vantrell::core::storage::settings::hotkeys {
inline void PrintTo(const Hotkey& h, std::ostream* os) {
  *os << group_name(h.hotkey_type.group()) << "::" << action_name(h.hotkey_type) << " key='"
      << h.key << "'";
}
inline void PrintTo(const Hotkeys& h, std::ostream* os) {
  *os << "Hotkeys{version " << h.version << ", common " << h.common.size() << ", tab "
      << h.tab.size() << ", pane " << h.pane.size() << ", order_book " << h.order_book.size()
      << ", chart " << h.chart.size() << "}";
}
}  // namespace vantrell::core::storage::settings::hotkeys

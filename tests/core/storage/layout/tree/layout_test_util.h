#pragma once
// Small builders shared by the layout tree tests.
#include <string>
#include <string_view>

#include "base/crypto/uuid.h"
#include "core/storage/layout/tree/tabs.h"
#include "tests/core/records/msgpack_builder.h"

namespace layout_test {

using namespace vantrell::core::storage::layout::tree;
using records_test::Mp;

inline constexpr std::string_view kU = "0f8fad5b-d9cb-469f-a165-70867728950e";

inline vantrell::Uuid uuid(std::string_view text = kU) {
  return *vantrell::Uuid::parse(text);
}

inline std::string uuid_bytes(std::string_view text = kU) {
  auto u = uuid(text);
  return std::string(reinterpret_cast<const char*>(u.bytes.data()), u.bytes.size());
}

// One tab "Main" whose tree is a vertical split of two empty panes, active and on the stack.
inline Tabs split_tabs() {
  Tabs t;
  Tab tab;
  tab.id = uuid();
  tab.name = "Main";
  tab.panes.root = Configuration::split(Axis::Vertical, 0.5F, Configuration(), Configuration());
  t.tabs.push_back(tab);
  t.active_stack.push_back(uuid());
  t.active = uuid();
  return t;
}

// Replaces every "U" between quotes by the test UUID.
inline std::string with_uuid(std::string text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text.compare(i, 3, "\"U\"") == 0) {
      out += '"';
      out += kU;
      out += '"';
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace layout_test

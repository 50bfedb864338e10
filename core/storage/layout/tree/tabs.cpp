#include "core/storage/layout/tree/tabs.h"

#include <algorithm>
#include <utility>

#include "base/serde/serde.h"
#include "core/storage/layout/tree/uuid_codec.h"

namespace vantrell::core::storage::layout::tree {

void serde_record(serde::RecordBuilder<Tab>& r) {
  r.name("Tab");
  r.field(&Tab::id).codec<LayoutUuid>();
  r.field(&Tab::layout_customized).defaulted();
}

void serde_record(serde::RecordBuilder<Tabs>& r) {
  r.name("Tabs").all_defaulted();
  r.field(&Tabs::active_stack).codec<LayoutUuidList>();
  r.field(&Tabs::active).codec<LayoutUuid>();
}

Tab new_tab(std::string name) {
  Tab t;
  t.id = Uuid::new_v4();
  t.name = std::move(name);
  return t;
}

Tabs single_tab(std::string name) {
  Tabs out;
  out.tabs.push_back(new_tab(std::move(name)));
  out.active = out.tabs.front().id;
  out.active_stack.push_back(out.active);
  return out;
}

namespace {

const Tab* find_tab(const Tabs& tabs, const Uuid& id) {
  for (const Tab& t : tabs.tabs) {
    if (t.id == id) return &t;
  }
  return nullptr;
}

void remove_from_stack(Tabs& tabs, const Uuid& id) {
  std::erase(tabs.active_stack, id);
}

}  // namespace

Uuid add_tab(Tabs& tabs, std::string name) {
  tabs.tabs.push_back(new_tab(std::move(name)));
  const Uuid id = tabs.tabs.back().id;
  tabs.active = id;
  remove_from_stack(tabs, id);
  tabs.active_stack.push_back(id);
  return id;
}

bool activate_tab(Tabs& tabs, const Uuid& id) {
  if (!find_tab(tabs, id)) return false;
  tabs.active = id;
  remove_from_stack(tabs, id);
  tabs.active_stack.push_back(id);
  return true;
}

bool close_tab(Tabs& tabs, const Uuid& id) {
  auto it =
      std::find_if(tabs.tabs.begin(), tabs.tabs.end(), [&](const Tab& t) { return t.id == id; });
  if (it == tabs.tabs.end()) return false;
  tabs.tabs.erase(it);
  remove_from_stack(tabs, id);
  if (tabs.active != id) return true;
  if (tabs.tabs.empty()) {
    tabs = single_tab();
    return true;
  }
  for (auto s = tabs.active_stack.rbegin(); s != tabs.active_stack.rend(); ++s) {
    if (find_tab(tabs, *s)) {
      tabs.active = *s;
      return true;
    }
  }
  tabs.active = tabs.tabs.front().id;
  tabs.active_stack = {tabs.active};
  return true;
}

void restore_tabs(Tabs& tabs) {
  if (tabs.tabs.empty()) {
    add_tab(tabs, std::string(kFirstTabName));
    return;
  }
  if (!find_tab(tabs, tabs.active)) tabs.active = tabs.tabs.front().id;
}

std::expected<Tabs, SerdeError> deserialize_tabs(std::string_view ron) {
  return from_bytes<Tabs>(Format::Ron, ron);
}

std::expected<std::string, SerdeError> serialize_tabs(const Tabs& tabs) {
  return to_bytes(Format::Ron, tabs);
}

std::expected<std::string, SerdeError> serialize_tabs_compact(const Tabs& tabs) {
  auto pretty = serialize_tabs(tabs);
  if (!pretty) return std::unexpected(std::move(pretty.error()));
  return compact_ron(*pretty);
}

std::string compact_ron(std::string_view pretty) {
  auto blank = [](char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; };
  std::string out;
  out.reserve(pretty.size());
  bool in_text = false;
  for (std::size_t i = 0; i < pretty.size(); ++i) {
    char c = pretty[i];
    if (in_text) {
      out.push_back(c);
      if (c == '\\' && i + 1 < pretty.size()) {
        out.push_back(pretty[++i]);
      } else if (c == '"') {
        in_text = false;
      }
      continue;
    }
    if (blank(c)) continue;
    if (c == ',') {
      std::size_t j = i + 1;
      while (j < pretty.size() && blank(pretty[j])) ++j;
      if (j < pretty.size() && (pretty[j] == ')' || pretty[j] == ']' || pretty[j] == '}')) continue;
    }
    if (c == '"') in_text = true;
    out.push_back(c);
  }
  return out;
}

}  // namespace vantrell::core::storage::layout::tree

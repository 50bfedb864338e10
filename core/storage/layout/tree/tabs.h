#pragma once
// The tab list of one window (`Tabs`): its tabs in order, the tab bar's activation stack (most
// recent last) and the active tab's id. It is the `tabs` of each window of
// "state/windows.ron", the whole of the legacy "state/layout.ron" and, as compact RON text,
// the `tabs` entry of a settings bundle:
//
//   (tabs:[(id:"U",name:"Main",panes:(Pane((content:Empty,link:None))),layout_customized:false)],active_stack:["U"],active:"U")
//
// Every field of `Tabs` has a default (no tabs, an empty stack, the nil id); a tab needs its
// `id`, `name` and `panes`. The readers take the fields as they stand: an `active` or a stack
// id that names no tab is the tab bar's business. Tab ids are text in RON and YAML and 16 raw
// bytes in MessagePack.
#include <boost/describe/class.hpp>

#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "base/crypto/uuid.h"
#include "base/serde/error.h"
#include "base/serde/record.h"
#include "core/storage/layout/tree/configuration.h"

namespace vantrell::core::storage::layout::tree {

// The root of a tab's split tree; RON writes it in its own parentheses: `panes: (Pane((...)))`.
struct Panes {
  Configuration root;
  friend bool operator==(const Panes&, const Panes&) = default;
};
BOOST_DESCRIBE_STRUCT(Panes, (), (root))
inline void serde_record(serde::RecordBuilder<Panes>& r) {
  r.name("Panes").shape(serde::Shape::Newtype);
}

struct Tab {
  Uuid id;
  std::string name;
  Panes panes;
  // Set once the user resized the tab's panes by hand; while false the sizes are rebalanced.
  bool layout_customized = false;
  friend bool operator==(const Tab&, const Tab&) = default;
};
BOOST_DESCRIBE_STRUCT(Tab, (), (id, name, panes, layout_customized))
void serde_record(serde::RecordBuilder<Tab>& r);

struct Tabs {
  std::vector<Tab> tabs;
  std::vector<Uuid> active_stack;
  Uuid active;  // nil when absent
  friend bool operator==(const Tabs&, const Tabs&) = default;
};
BOOST_DESCRIBE_STRUCT(Tabs, (), (tabs, active_stack, active))
void serde_record(serde::RecordBuilder<Tabs>& r);

// The name a window's first tab gets.
inline constexpr std::string_view kFirstTabName = "Tab 1";

// A new tab with a random id and one empty pane.
Tab new_tab(std::string name);

// A tab list of one new tab, active and alone on the stack.
Tabs single_tab(std::string name = std::string(kFirstTabName));

// The tab bar's rules, as they show in the stored list.
//
// Appends a new tab (random id, one empty pane), makes it active and puts its id last on the
// stack; returns the id.
Uuid add_tab(Tabs& tabs, std::string name);
// Makes the tab active and moves its id to the end of the stack; false when no tab has the
// id (nothing changes).
bool activate_tab(Tabs& tabs, const Uuid& id);
// Removes the tab and its id from the stack; false when no tab has the id. When it was the
// active tab, the last id on the stack that names a remaining tab becomes active; with none,
// the first remaining tab becomes active and the stack that one id; with no tab left, a new
// tab "Tab 1" is created.
bool close_tab(Tabs& tabs, const Uuid& id);
// A list as read, made ready for its window: an empty list gets one new tab "Tab 1", an
// active id that names no tab becomes the first tab's; the stack is kept as stored.
void restore_tabs(Tabs& tabs);

// Reads one `Tabs` RON document (pretty or compact; the type names `Tabs`, `Tab` and `Panes`
// may stand before their parentheses); only blanks and comments may follow it.
std::expected<Tabs, SerdeError> deserialize_tabs(std::string_view ron);

// The compact RON text of a tab list: no line breaks, no blanks outside texts, no trailing
// commas (the settings bundle's form).
std::expected<std::string, SerdeError> serialize_tabs_compact(const Tabs& tabs);

// The pretty RON text of a tab list (the layout files' form).
std::expected<std::string, SerdeError> serialize_tabs(const Tabs& tabs);

// Pretty RON turned compact: blanks and line breaks outside quoted texts removed, and every
// comma that closes a record, list or map dropped. Expects text as the RON writer lays it
// out (escaped texts, no comments).
std::string compact_ron(std::string_view pretty);

}  // namespace vantrell::core::storage::layout::tree

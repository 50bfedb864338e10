#pragma once
// A tab's pane split tree. `Configuration` is a node: a split of its area in two along an axis
// at a ratio, or a leaf holding one pane (its content and its link group).
//
//   Split(                          {"Split": {"axis": "Vertical", "ratio": 0.5,
//       axis: Vertical,                        "a": {"Pane": {...}}, "b": {...}}}
//       ratio: 0.5,
//       a: Pane((
//           content: Empty,
//           link: None,
//       )),
//       b: ...,
//   )
//
// The ratio is stored as it is (not-a-number and infinities included); the pane grid decides
// what to make of it. Panes whose `link` holds the same text form one link group.
#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "base/serde/record.h"
#include "core/storage/layout/tree/pane_content.h"

namespace vantrell::core::storage::layout::tree {

enum class Axis : std::uint8_t { Horizontal, Vertical };
BOOST_DESCRIBE_ENUM(Axis, Horizontal, Vertical)
inline void serde_record(serde::EnumBuilder<Axis>& e) {
  e.name("Axis");
}

// A leaf: the pane's content and its link group, if any.
struct Pane {
  PaneContent content;
  std::optional<std::string> link;
  friend bool operator==(const Pane&, const Pane&) = default;
};
BOOST_DESCRIBE_STRUCT(Pane, (), (content, link))
inline void serde_record(serde::RecordBuilder<Pane>& r) {
  r.name("Pane");
}

struct Configuration;

// An inner node; owns its two parts, which are never null (a default split holds two empty
// panes).
struct Split {
  Axis axis = Axis::Vertical;
  float ratio = 0.5F;
  std::unique_ptr<Configuration> a;
  std::unique_ptr<Configuration> b;

  Split();
  Split(Axis axis, float ratio, Configuration a, Configuration b);
  Split(const Split& other);
  Split(Split&&) noexcept;
  Split& operator=(const Split& other);
  Split& operator=(Split&&) noexcept;
  ~Split();
  // Ratios compare bit for bit, so a not-a-number ratio equals itself.
  friend bool operator==(const Split& x, const Split& y);
};
BOOST_DESCRIBE_STRUCT(Split, (), (axis, ratio, a, b))
inline void serde_record(serde::RecordBuilder<Split>& r) {
  r.name("Split");
}

// The leaf case of a node.
struct PaneNode {
  Pane pane;
  friend bool operator==(const PaneNode&, const PaneNode&) = default;
};
BOOST_DESCRIBE_STRUCT(PaneNode, (), (pane))
inline void serde_record(serde::RecordBuilder<PaneNode>& r) {
  r.name("Pane").shape(serde::Shape::Newtype);
}

struct Configuration : std::variant<Split, PaneNode> {
  using variant::variant;
  // One empty pane.
  Configuration() : variant(PaneNode{}) {}

  static Configuration leaf(PaneContent content, std::optional<std::string> link = std::nullopt);
  static Configuration split(Axis axis, float ratio, Configuration a, Configuration b);

  bool is_leaf() const { return index() == 1; }
  const Pane* pane() const;
  const Split* as_split() const;
};
inline void serde_record(serde::VariantBuilder<Configuration>& v) {
  v.name("Configuration");
}

// The leaves in order (a before b, depth first).
template <class F>
void for_each_pane(const Configuration& node, F&& f) {
  if (const Pane* p = node.pane()) {
    f(*p);
  } else if (const Split* s = node.as_split()) {
    for_each_pane(*s->a, f);
    for_each_pane(*s->b, f);
  }
}

}  // namespace vantrell::core::storage::layout::tree

#include "src/gui/geometry/pane_grid.h"

#include <algorithm>
#include <cmath>

#include "base/error/panic.h"

namespace vantrell::gui::geometry {

Node Node::pane(PaneId id) {
  Node n;
  n.kind = Kind::Pane;
  n.id = id;
  return n;
}

Node Node::split(SplitId id, Axis axis, float ratio, Node a, Node b) {
  Node n;
  n.kind = Kind::Split;
  n.id = id;
  n.axis = axis;
  n.ratio = ratio;
  n.a = std::make_unique<Node>(std::move(a));
  n.b = std::make_unique<Node>(std::move(b));
  return n;
}

Node Node::clone() const {
  Node n;
  n.kind = kind;
  n.id = id;
  n.axis = axis;
  n.ratio = ratio;
  if (a) n.a = std::make_unique<Node>(a->clone());
  if (b) n.b = std::make_unique<Node>(b->clone());
  return n;
}

SplitCounts count_splits(const Node& node) {
  SplitCounts c;
  if (node.kind == Node::Kind::Pane || !node.a || !node.b) return c;
  c.a = std::make_unique<SplitCounts>(count_splits(*node.a));
  c.b = std::make_unique<SplitCounts>(count_splits(*node.b));
  if (node.axis == Axis::Horizontal) {
    c.horizontal = c.a->horizontal + c.b->horizontal + 1;
    c.vertical = std::max(c.a->vertical, c.b->vertical);
  } else {
    c.vertical = c.a->vertical + c.b->vertical + 1;
    c.horizontal = std::max(c.a->horizontal, c.b->horizontal);
  }
  return c;
}

namespace {

struct Halves {
  Rect a;
  Rect b;
  float ratio;
};

std::uint32_t count_for(const SplitCounts& c, Axis axis) {
  return axis == Axis::Vertical ? c.vertical : c.horizontal;
}

Halves split_region(const Node& node, const SplitCounts& counts, float spacing, float min_size,
                    Rect r) {
  const float sa = static_cast<float>(count_for(*counts.a, node.axis));
  const float sb = static_cast<float>(count_for(*counts.b, node.axis));
  const float min_a = sa * spacing + (sa + 1) * min_size;
  const float min_b = sb * spacing + (sb + 1) * min_size;
  const float total = node.axis == Axis::Vertical ? r.width : r.height;
  float size_a = std::round(node.ratio * total - spacing / 2);
  size_a = std::max(size_a, min_a);
  size_a = std::min(size_a, total - min_b - spacing);
  const float size_b = std::max(total - size_a - spacing, min_b);
  Halves h;
  if (node.axis == Axis::Vertical) {
    h.a = Rect{r.x, r.y, size_a, r.height};
    h.b = Rect{r.x + size_a + spacing, r.y, size_b, r.height};
  } else {
    h.a = Rect{r.x, r.y, r.width, size_a};
    h.b = Rect{r.x, r.y + size_a + spacing, r.width, size_b};
  }
  h.ratio = (size_a + spacing / 2) / total;
  return h;
}

bool mirrors(const Node& node, const SplitCounts& counts) {
  return node.kind == Node::Kind::Split && node.a && node.b && counts.a && counts.b;
}

void pane_rects(const Node& node, const SplitCounts& counts, float spacing, float min_size, Rect r,
                std::map<PaneId, Rect>& out) {
  if (node.kind == Node::Kind::Pane) {
    out.insert_or_assign(node.id, r);
    return;
  }
  if (!mirrors(node, counts)) panic("Node configuration and count do not match");
  const Halves h = split_region(node, counts, spacing, min_size, r);
  pane_rects(*node.a, *counts.a, spacing, min_size, h.a, out);
  pane_rects(*node.b, *counts.b, spacing, min_size, h.b, out);
}

void split_rects(const Node& node, const SplitCounts& counts, float spacing, float min_size, Rect r,
                 std::map<SplitId, SplitRegion>& out) {
  if (node.kind == Node::Kind::Pane) return;
  if (!mirrors(node, counts)) panic("Node configuration and split count do not match");
  const Halves h = split_region(node, counts, spacing, min_size, r);
  out.insert_or_assign(node.id, SplitRegion{node.axis, r, h.ratio});
  split_rects(*node.a, *counts.a, spacing, min_size, h.a, out);
  split_rects(*node.b, *counts.b, spacing, min_size, h.b, out);
}

bool over(const std::optional<Rect>& r, Point p) {
  return r && r->contains(p);
}

}  // namespace

std::map<PaneId, Rect> compute_pane_rects(const Node& node, const SplitCounts& counts,
                                          float spacing, float min_size, Rect bounds) {
  std::map<PaneId, Rect> out;
  pane_rects(node, counts, spacing, min_size, bounds, out);
  return out;
}

std::map<SplitId, SplitRegion> compute_split_rects(const Node& node, const SplitCounts& counts,
                                                   float spacing, float min_size, Rect bounds) {
  std::map<SplitId, SplitRegion> out;
  split_rects(node, counts, spacing, min_size, bounds, out);
  return out;
}

Rect split_strip(const SplitRegion& s, float spacing, float leeway) {
  const float t = spacing + leeway;
  const Rect& r = s.region;
  if (s.axis == Axis::Vertical) {
    return Rect{std::round(r.x + s.ratio * r.width - t / 2), r.y, t, r.height};
  }
  return Rect{r.x, std::round(r.y + s.ratio * r.height - t / 2), r.width, t};
}

CursorShape resize_cursor(Axis axis) {
  return axis == Axis::Vertical ? CursorShape::ResizingHorizontally
                                : CursorShape::ResizingVertically;
}

std::map<PaneId, Rect> visible_pane_rects(const GridLayout& grid) {
  const Rect bounds{0, 0, grid.width, grid.height};
  if (grid.maximized) return {{*grid.maximized, bounds}};
  if (!grid.root) return {};
  return compute_pane_rects(*grid.root, count_splits(*grid.root), grid.spacing, grid.min_size,
                            bounds);
}

std::map<SplitId, SplitRegion> visible_split_rects(const GridLayout& grid) {
  if (grid.maximized || !grid.root) return {};
  return compute_split_rects(*grid.root, count_splits(*grid.root), grid.spacing, grid.min_size,
                             Rect{0, 0, grid.width, grid.height});
}

std::optional<std::pair<SplitId, Axis>> split_at(const GridLayout& grid, float leeway,
                                                 Point cursor) {
  for (const auto& [id, split] : visible_split_rects(grid)) {
    if (split_strip(split, grid.spacing, leeway).contains(cursor)) {
      return std::pair{id, split.axis};
    }
  }
  return std::nullopt;
}

std::optional<CursorShape> grid_cursor_shape(const GridLayout& grid, const GridAction& action,
                                             std::optional<float> resize_leeway,
                                             std::optional<Point> cursor) {
  switch (action.kind) {
    case GridAction::Kind::Dragging:
      return CursorShape::Grabbing;
    case GridAction::Kind::Resizing:
      return resize_cursor(action.axis);
    case GridAction::Kind::Idle:
      break;
  }
  if (!resize_leeway || !cursor) return std::nullopt;
  if (auto hit = split_at(grid, *resize_leeway, *cursor)) return resize_cursor(hit->second);
  return std::nullopt;
}

bool is_compact(const TitleBarLayout& bar) {
  return bar.full && bar.title.width + bar.full->width > bar.padded.width;
}

bool pick_area_hit(const TitleBarLayout& bar, Point cursor) {
  if (!bar.bounds.contains(cursor)) return false;
  if (!bar.full) return !bar.title.contains(cursor);
  if (is_compact(bar)) {
    if (bar.compact) return !bar.compact->contains(cursor) && !bar.title.contains(cursor);
    return !bar.full->contains(cursor);
  }
  return !over(bar.full, cursor) && !bar.title.contains(cursor);
}

ClickOutcome pane_at_click(const std::vector<VisiblePane>& panes, Point cursor, bool drag_enabled,
                           GridAction& action) {
  ClickOutcome out;
  for (const VisiblePane& pane : panes) {
    if (!pane.bounds.contains(cursor)) continue;
    out.clicked = pane.id;
    if (drag_enabled && pane.title_bar && pick_area_hit(*pane.title_bar, cursor)) {
      action = GridAction{.kind = GridAction::Kind::Dragging, .pane = pane.id, .origin = cursor};
      out.drag_started = true;
    }
    return out;
  }
  return out;
}

std::optional<std::pair<PaneId, Region>> drop_region_at(const std::vector<VisiblePane>& panes,
                                                        Point cursor) {
  for (const VisiblePane& pane : panes) {
    const Rect& r = pane.bounds;
    if (!r.contains(cursor)) continue;
    Region region = Region::Center;
    if (cursor.x < r.x + r.width / 3) {
      region = Region::Left;
    } else if (cursor.x > r.x + 2 * r.width / 3) {
      region = Region::Right;
    } else if (cursor.y < r.y + r.height / 3) {
      region = Region::Top;
    } else if (cursor.y > r.y + 2 * r.height / 3) {
      region = Region::Bottom;
    }
    return std::pair{pane.id, region};
  }
  return std::nullopt;
}

TitleBarPlan title_bar_draw_plan(const TitleBarLayout& bar, bool cursor_over_pane) {
  TitleBarPlan plan;
  if (!bar.full || !cursor_over_pane) return plan;
  if (is_compact(bar)) {
    if (bar.compact) {
      plan.controls = Controls::Compact;
    } else {
      plan.controls = Controls::Full;
      plan.title = false;
    }
    return plan;
  }
  plan.controls = Controls::Full;
  return plan;
}

CursorShape content_cursor_shape(const std::optional<TitleBarLayout>& bar, const PartCursors& parts,
                                 std::optional<Point> cursor, bool drag_enabled) {
  if (!bar) return parts.body;
  if (cursor && drag_enabled && pick_area_hit(*bar, *cursor)) return CursorShape::Grab;
  CursorShape title_bar = parts.title;
  if (bar->full) {
    if (is_compact(*bar)) {
      title_bar = bar->compact ? std::max(parts.compact, parts.title) : parts.full;
    } else {
      title_bar = std::max(parts.full, parts.title);
    }
  }
  return std::max(parts.body, title_bar);
}

std::vector<ChromePart> operation_order(const std::optional<TitleBarLayout>& bar) {
  if (!bar) return {ChromePart::Body};
  std::vector<ChromePart> order;
  bool title = true;
  if (bar->full) {
    if (is_compact(*bar)) {
      if (bar->compact) {
        order.push_back(ChromePart::CompactControls);
      } else {
        order.push_back(ChromePart::FullControls);
        title = false;
      }
    } else {
      order.push_back(ChromePart::FullControls);
    }
  }
  if (title) order.push_back(ChromePart::Title);
  order.push_back(ChromePart::Body);
  return order;
}

}  // namespace vantrell::gui::geometry

#pragma once
// Geometry of the pane grid: the rectangles of panes and splits of a layout tree, the resize
// strips, the cursor shape over the grid, the pane under a click, the drop region under a
// released pane, and the pieces of a pane's title bar (pick area, compact controls, drawing
// and visiting order). Pure functions; the grid widget calls them on every layout, draw,
// cursor query and event.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace vantrell::gui::geometry {

using PaneId = std::uint64_t;
using SplitId = std::uint64_t;

struct Point {
  float x = 0;
  float y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

struct Rect {
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;
  // Left and top edges inside, right and bottom edges outside.
  bool contains(Point p) const {
    return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
  }
  friend bool operator==(const Rect&, const Rect&) = default;
};

// Horizontal: the split line is horizontal, `a` on top, `b` below (divided by height).
// Vertical: the split line is vertical, `a` on the left, `b` on the right (by width).
enum class Axis : std::uint8_t { Horizontal, Vertical };

// A node of the layout tree: a pane, or a split of two owned children.
struct Node {
  enum class Kind : std::uint8_t { Pane, Split };
  Kind kind = Kind::Pane;
  std::uint64_t id = 0;  // pane id or split id
  Axis axis = Axis::Vertical;
  float ratio = 0.5f;  // share of the region for `a`, before clamping
  std::unique_ptr<Node> a;
  std::unique_ptr<Node> b;

  static Node pane(PaneId id);
  static Node split(SplitId id, Axis axis, float ratio, Node a, Node b);
  Node clone() const;
};

// Mirror of a layout tree: the largest number of horizontal (vertical) split lines met on any
// vertical (horizontal) line through the subtree.
struct SplitCounts {
  std::uint32_t horizontal = 0;
  std::uint32_t vertical = 0;
  std::unique_ptr<SplitCounts> a;
  std::unique_ptr<SplitCounts> b;
};

struct SplitRegion {
  Axis axis = Axis::Vertical;
  Rect region;
  float ratio = 0.5f;  // effective ratio after clamping
  friend bool operator==(const SplitRegion&, const SplitRegion&) = default;
};

SplitCounts count_splits(const Node& node);

// The pane rectangles in the grid's own coordinates; a repeated id overwrites. A count tree
// that does not mirror `node` stops the program.
std::map<PaneId, Rect> compute_pane_rects(const Node& node, const SplitCounts& counts,
                                          float spacing, float min_size, Rect bounds);
std::map<SplitId, SplitRegion> compute_split_rects(const Node& node, const SplitCounts& counts,
                                                   float spacing, float min_size, Rect bounds);

// The grab strip of a split: spacing + leeway thick, centred on the split line.
Rect split_strip(const SplitRegion& split, float spacing, float leeway);

// What the grid is doing.
struct GridAction {
  enum class Kind : std::uint8_t { Idle, Dragging, Resizing };
  Kind kind = Kind::Idle;
  PaneId pane = 0;             // Dragging
  Point origin;                // Dragging
  SplitId split = 0;           // Resizing
  Axis axis = Axis::Vertical;  // Resizing
};

enum class CursorShape : std::uint8_t {
  Idle,
  Pointer,
  Text,
  Grab,
  Grabbing,
  ResizingHorizontally,
  ResizingVertically,
};

// The resize cursor for a split of `axis`: horizontal resizing across a vertical line.
CursorShape resize_cursor(Axis axis);

// The layout the grid computes with: the whole tree, or a one-pane tree while a pane is
// maximized.
struct GridLayout {
  const Node* root = nullptr;
  std::optional<PaneId> maximized;
  float spacing = 5.0f;
  float min_size = 50.0f;
  float width = 0;
  float height = 0;
};

// The tree the geometry runs on (the maximized pane alone, or the whole tree).
std::map<PaneId, Rect> visible_pane_rects(const GridLayout& grid);
std::map<SplitId, SplitRegion> visible_split_rects(const GridLayout& grid);

// The grid's own cursor; none lets the panes decide. `cursor` is relative to the grid's
// top-left corner; `resize_leeway` is none when the grid has no resize handler.
std::optional<CursorShape> grid_cursor_shape(const GridLayout& grid, const GridAction& action,
                                             std::optional<float> resize_leeway,
                                             std::optional<Point> cursor);

// The split whose grab strip holds `cursor`, in ascending split id order.
std::optional<std::pair<SplitId, Axis>> split_at(const GridLayout& grid, float leeway,
                                                 Point cursor);

// The layout of a title bar: its bounds, the padded area and the title, full controls and
// compact controls inside it.
struct TitleBarLayout {
  Rect bounds;
  Rect padded;
  Rect title;
  std::optional<Rect> full;
  std::optional<Rect> compact;
};

// Controls exist, and the title and the full controls do not fit the padded area.
bool is_compact(const TitleBarLayout& bar);
bool pick_area_hit(const TitleBarLayout& bar, Point cursor);

// A visible pane as the click and drop logic see it.
struct VisiblePane {
  PaneId id = 0;
  Rect bounds;
  std::optional<TitleBarLayout> title_bar;
};

struct ClickOutcome {
  std::optional<PaneId> clicked;  // publish the click handler's message for it
  bool drag_started = false;      // action became Dragging{clicked, cursor}
};

// A left press inside the grid. `drag_enabled` is false without a drag handler or while a pane
// is maximized. Starts a drag in `action` when the press is on a title bar's pick area.
ClickOutcome pane_at_click(const std::vector<VisiblePane>& panes, Point cursor, bool drag_enabled,
                           GridAction& action);

enum class Region : std::uint8_t { Top, Left, Right, Bottom, Center };

std::optional<std::pair<PaneId, Region>> drop_region_at(const std::vector<VisiblePane>& panes,
                                                        Point cursor);

// Which title-bar parts a pane draws and visits.
enum class Controls : std::uint8_t { None, Full, Compact };

struct TitleBarPlan {
  bool title = true;
  Controls controls = Controls::None;
};

// What is drawn: controls only while the cursor is over the pane (`cursor_over_pane` already
// requires the cursor inside the window).
TitleBarPlan title_bar_draw_plan(const TitleBarLayout& bar, bool cursor_over_pane);

// The cursor over one pane. `title`, `full`, `compact` and `body` are the shapes the parts
// report (a missing part reports Idle); `drag_enabled` is false without a drag handler or
// while a pane is maximized.
struct PartCursors {
  CursorShape body = CursorShape::Idle;
  CursorShape title = CursorShape::Idle;
  CursorShape full = CursorShape::Idle;
  CursorShape compact = CursorShape::Idle;
};
CursorShape content_cursor_shape(const std::optional<TitleBarLayout>& bar, const PartCursors& parts,
                                 std::optional<Point> cursor, bool drag_enabled);

// The parts of one pane in the order widget operations visit them.
enum class ChromePart : std::uint8_t { FullControls, CompactControls, Title, Body };
std::vector<ChromePart> operation_order(const std::optional<TitleBarLayout>& bar);

}  // namespace vantrell::gui::geometry

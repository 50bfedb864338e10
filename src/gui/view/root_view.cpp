// The root view of every window: the title bar with its header (tab strip, and in the main
// window the status row) over the active tab's area.
#include <imgui.h>

#include <algorithm>
#include <string>

#include "base/debug/debug.h"
#include "base/log/log.h"
#include "base/time/format.h"
#include "src/gui/panes/chrome.h"
#include "src/gui/panes/draw.h"
#include "src/gui/panes/link_picker.h"
#include "src/gui/panes/stored.h"
#include "src/gui/view/colors.h"
#include "src/gui/view/shell_colors.h"
#include "src/gui/view/style.h"
#include "src/gui/view/theme_style.h"
#include "src/gui/view/view.h"

namespace vantrell::gui::view {

namespace {

constexpr const char* kLogTarget = "vantrell::gui::app::view";
constexpr float kDividerHeight = 22.0f;
constexpr float kStatusSpacing = 5.0f;

struct Frame {
  ImVec2 origin;
  ImVec2 size;
  float scale = 1.0f;
  float title_height = kTitleBarHeight;
  const storage::theme::ThemeStyles* styles = nullptr;
  ShellColors colors;
};

// The clock text: "%H:%M:%S", then a point and 1 to 3 fraction digits when asked for.
std::string clock_text(std::uint8_t millisecond_digits) {
  std::string text = format_date_time(utc_now(), "%H:%M:%S");
  const int digits = std::min<int>(millisecond_digits, 3);
  if (digits > 0) {
    const std::string millis = format_date_time(utc_now(), "%3f");
    text += '.';
    text += millis.substr(0, static_cast<std::size_t>(digits));
  }
  return text;
}

void divider(ImDrawList* draw, ImVec2 at, const Frame& f) {
  const float scale = f.scale;
  const float title_height = f.title_height;
  const float h = kDividerHeight * scale;
  const float y = at.y + (title_height - h) * 0.5f;
  draw->AddRectFilled(ImVec2(at.x, y), ImVec2(at.x + std::max(1.0f, scale), y + h),
                      to_u32(f.colors.divider));
}

// The status row of the main window, right-aligned in the title bar; returns its width.
float status_row(const app::App& app, const Frame& f, ViewContext& ctx) {
  ImDrawList* draw = ImGui::GetWindowDrawList();
  const float spacing = kStatusSpacing * f.scale;
  const float right = f.origin.x + f.size.x - spacing * 2;
  float x = right;

  // Version (the about button's place).
  {
    widget::ScopedFont font(ctx.fonts, widget::FontKey{.size = 13.0f});
    const std::string version = std::string("v") + VANTRELL_VERSION;
    const ImVec2 ts = ImGui::CalcTextSize(version.c_str());
    x -= ts.x;
    ImGui::SetCursorScreenPos(ImVec2(x, f.origin.y + (f.title_height - ts.y) * 0.5f));
    ImGui::TextColored(to_imvec(f.colors.text_dim), "%s", version.c_str());
  }
  x -= spacing * 2;
  divider(draw, ImVec2(x, f.origin.y), f);
  x -= spacing * 2;

  const app::AppSettings& s = app.settings;
  if (s.show_time) {
    widget::ScopedFont font(ctx.fonts, widget::FontKey{.family = widget::kVerdanaFamily});
    const std::string text = clock_text(s.millisecond_digits);
    const ImVec2 ts = ImGui::CalcTextSize(text.c_str());
    x -= ts.x;
    ImGui::SetCursorScreenPos(ImVec2(x, f.origin.y + (f.title_height - ts.y) * 0.5f));
    ImGui::TextColored(to_imvec(f.colors.clock), "%s", text.c_str());
    x -= spacing * 2;
  }
  divider(draw, ImVec2(x, f.origin.y), f);
  return right - x;
}

// The tab strip: a horizontally scrolling area named after the window. Tabs come here.
void tab_strip(const Frame& f, float left, float width, ViewContext& ctx) {
  const std::string id = "tabs-scroll-" + std::to_string(ctx.window);
  ImGui::SetCursorScreenPos(ImVec2(left, f.origin.y));
  ImGui::BeginChild(id.c_str(), ImVec2(std::max(width, 1.0f), f.title_height), false,
                    ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoBackground);
  ImGui::EndChild();
}

void title_bar(const app::App& app, const Frame& f, bool with_header, bool is_main,
               ViewContext& ctx) {
  ImDrawList* draw = ImGui::GetWindowDrawList();
  const ImVec2 bar_end(f.origin.x + f.size.x, f.origin.y + f.title_height);
  draw->AddRectFilled(f.origin, bar_end, to_u32(f.colors.title_bar));

  // The OS draws its own window buttons on Linux, so the left gap is the minimum.
  const float gap = kMinLeftGap * f.scale;
  if (with_header) {
    float status_width = 0;
    if (is_main) status_width = status_row(app, f, ctx);
    const float left = f.origin.x + gap;
    const float strip_width = f.size.x - gap - status_width - kStatusSpacing * f.scale * 2;
    tab_strip(f, left, strip_width, ctx);
  }

  // Hover and double click on the bar (not on an item drawn over it).
  const bool hovered = ImGui::IsMouseHoveringRect(f.origin, bar_end, false) &&
                       ImGui::IsWindowHovered(ImGuiHoveredFlags_ChildWindows);
  auto it = app.windows.find(ctx.window);
  if (it != app.windows.end() && it->second.title_bar_hovered != hovered) {
    ctx.emit(app::Header{app::header::TitleBarHover{ctx.window, hovered}});
  }
  if (hovered && !ImGui::IsAnyItemHovered() && ImGui::IsMouseDoubleClicked(ImGuiMouseButton_Left)) {
    ctx.emit(app::Header{app::header::ToggleMaximize{ctx.window}});
  }
}

std::optional<PreviewTab>& preview_tab_storage() {
  static std::optional<PreviewTab> tab;
  return tab;
}

geometry::Node layout_node(const core::storage::layout::tree::Configuration& node, PreviewTab& out,
                           geometry::PaneId& next_pane, geometry::SplitId& next_split) {
  if (const core::storage::layout::tree::Split* split = node.as_split()) {
    const geometry::SplitId id = next_split++;
    const geometry::Axis axis = split->axis == core::storage::layout::tree::Axis::Horizontal
                                    ? geometry::Axis::Horizontal
                                    : geometry::Axis::Vertical;
    geometry::Node a =
        split->a ? layout_node(*split->a, out, next_pane, next_split)
                 : layout_node(core::storage::layout::tree::Configuration{}, out, next_pane, next_split);
    geometry::Node b =
        split->b ? layout_node(*split->b, out, next_pane, next_split)
                 : layout_node(core::storage::layout::tree::Configuration{}, out, next_pane, next_split);
    return geometry::Node::split(id, axis, split->ratio, std::move(a), std::move(b));
  }
  const geometry::PaneId id = next_pane++;
  const core::storage::layout::tree::Pane* pane = node.pane();
  out.panes.emplace(id, pane ? panes::pane_record_from_stored(*pane) : panes::PaneRecord{});
  return geometry::Node::pane(id);
}

constexpr float kPaneSpacing = 5.0f;
constexpr float kPaneMinSize = 50.0f;
constexpr float kPaneTitleHeight = 26.0f;
constexpr float kPaneTitlePadding = 8.0f;

// The active tab's area: the panes of the tab, each with a title bar over its body.
void tab_area(const app::App& app, const Frame& f, ViewContext& ctx) {
  const float s = f.scale;
  const float pad = kBodyPadding * s;
  const ImVec2 min(f.origin.x + pad, f.origin.y + f.title_height + pad);
  const ImVec2 max(f.origin.x + f.size.x - pad, f.origin.y + f.size.y - pad);
  if (max.x <= min.x || max.y <= min.y) return;
  PreviewTab shown;
  if (preview_tab_storage()) {
    shown.layout = preview_tab_storage()->layout.clone();
    shown.panes = preview_tab_storage()->panes;
  } else if (app.ui_state.windows.windows.empty()) {
    return;
  } else if (const core::storage::layout::tree::Tab* active = active_tab(app::main_tabs(app))) {
    shown = tab_panes(*active);
  } else {
    return;
  }
  const PreviewTab& tab = shown;
  const geometry::GridLayout grid{.root = &tab.layout,
                                  .spacing = kPaneSpacing * s,
                                  .min_size = kPaneMinSize * s,
                                  .width = max.x - min.x,
                                  .height = max.y - min.y};
  panes::PaneList all;
  for (const auto& [id, pane] : tab.panes) all.push_back(&pane);
  panes::DrawContext dctx{.fonts = ctx.fonts,
                          .memory = ctx.memory,
                          .theme = *f.styles,
                          .language = view_language(app),
                          .scale = s,
                          .compact_table_prices = app.config.general.compact_table_prices,
                          .utc_offset_seconds = app.config.general.timezone.local_minus_utc()};
  std::optional<geometry::Point> cursor;
  if (ImGui::IsWindowHovered(ImGuiHoveredFlags_ChildWindows)) {
    const ImVec2 m = ImGui::GetIO().MousePos;
    cursor = geometry::Point{m.x, m.y};
  }
  std::vector<panes::PaneMessage> messages;
  for (const auto& [id, local] : geometry::visible_pane_rects(grid)) {
    const auto it = tab.panes.find(id);
    if (it == tab.panes.end()) continue;
    const panes::PaneRecord& pane = it->second;
    const geometry::Rect rect{min.x + local.x, min.y + local.y, local.width, local.height};
    const float bar_h = std::min(kPaneTitleHeight * s, rect.height);
    const std::string_view title =
        panes::pane_kind_title(panes::kind_of(pane.content), dctx.language);
    ImVec2 title_size;
    {
      widget::ScopedFont font(ctx.fonts, widget::FontKey{.size = 13.0f});
      title_size = ImGui::CalcTextSize(title.data(), title.data() + title.size());
    }
    geometry::TitleBarLayout bar;
    bar.bounds = geometry::Rect{rect.x, rect.y, rect.width, bar_h};
    bar.padded = geometry::Rect{rect.x + kPaneTitlePadding * s, rect.y,
                                std::max(0.0f, rect.width - 2 * kPaneTitlePadding * s), bar_h};
    bar.title = geometry::Rect{bar.padded.x, rect.y + (bar_h - title_size.y) * 0.5f,
                               std::min(title_size.x, bar.padded.width), title_size.y};
    panes::PaneChrome chrome;
    chrome.pane = rect;
    chrome.body = geometry::Rect{rect.x, rect.y + bar_h, rect.width, rect.height - bar_h};
    chrome.style = panes::pane_frame_style(pane, *f.styles);
    chrome.style.border.width = 0;  // the body draws the frame's border
    chrome.title_bar = bar;
    chrome.title_bar_style.text = f.styles->palette.text_secondary;
    chrome.draw_title = [&](geometry::Rect at) {
      widget::ScopedFont font(ctx.fonts, widget::FontKey{.size = 13.0f});
      ImGui::GetWindowDrawList()->AddText(ImVec2(at.x, at.y),
                                          to_u32(f.styles->palette.text_secondary), title.data(),
                                          title.data() + title.size());
    };
    chrome.draw_body = [&](geometry::Rect at) {
      panes::draw_pane_body(id, pane, all, panes::LinksSettings{}, at, dctx, messages);
    };
    panes::draw_pane_chrome(chrome, cursor, s);
  }
  // No pane state in the application yet: the panes' messages go nowhere.
}

}  // namespace

void set_preview_tab(PreviewTab tab) {
  preview_tab_storage() = std::move(tab);
}
void clear_preview_tab() {
  preview_tab_storage().reset();
}

PreviewTab tab_panes(const core::storage::layout::tree::Tab& tab) {
  PreviewTab out;
  out.panes.clear();
  geometry::PaneId next_pane = 0;
  geometry::SplitId next_split = 1;
  out.layout = layout_node(tab.panes.root, out, next_pane, next_split);
  return out;
}

const core::storage::layout::tree::Tab* active_tab(const core::storage::layout::tree::Tabs& tabs) {
  for (const auto& tab : tabs.tabs) {
    if (tab.id == tabs.active) return &tab;
  }
  return tabs.tabs.empty() ? nullptr : &tabs.tabs.front();
}

namespace {

void window_frame(const app::App& app, bool with_header, bool is_main, bool with_body,
                  ViewContext& ctx) {
  const ImGuiViewport* vp = ImGui::GetMainViewport();
  ImGui::SetNextWindowPos(vp->Pos);
  ImGui::SetNextWindowSize(vp->Size);
  constexpr ImGuiWindowFlags kRootFlags =
      ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize |
      ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus |
      ImGuiWindowFlags_NoScrollWithMouse | ImGuiWindowFlags_NoNavFocus;
  const storage::theme::ThemeStyles& styles = effective_styles(app);
  apply_theme_colors(styles);
  panes::install_toolkit_text_layout(ctx.fonts);
  const ShellColors colors = shell_colors(styles);
  ImGui::PushStyleColor(ImGuiCol_WindowBg, to_imvec(colors.window_background));
  ImGui::Begin("##root", nullptr, kRootFlags);
  ImGui::PopStyleColor();

  Frame f;
  f.origin = vp->Pos;
  f.size = vp->Size;
  f.scale = ui_scale(app.settings);
  f.title_height = kTitleBarHeight * f.scale;
  f.styles = &styles;
  f.colors = colors;
  title_bar(app, f, with_header, is_main, ctx);
  if (with_body) tab_area(app, f, ctx);
  ImGui::End();
}

}  // namespace

float ui_scale(const app::AppSettings& settings) {
  const int percent = std::clamp<int>(settings.scale_percent, 50, 300);
  return static_cast<float>(percent) / 100.0f;
}

void report_render_time(std::chrono::nanoseconds took) {
  if (took <= kSlowRenderThreshold) return;
  VLOG_WARN(kLogTarget, "Slow rendering: {}", debug_text(took));
}

void view(const app::App& app, WindowId window, ViewContext& ctx) {
  const bool is_main = app.main_window && *app.main_window == window;
  if (is_main) {
    const MonotonicInstant start = monotonic_now();
    window_frame(app, app.settings.header, true, true, ctx);
    const MonotonicInstant end = monotonic_now();
    report_render_time(end > start
                           ? std::chrono::duration_cast<std::chrono::nanoseconds>(end - start)
                           : std::chrono::nanoseconds::zero());
    return;
  }
  if (app.windows.contains(window)) {
    window_frame(app, true, false, true, ctx);
    return;
  }
  window_frame(app, false, false, false, ctx);
}

}  // namespace vantrell::gui::view

#include "src/gui/widget/book_row.h"

#include <algorithm>

#include "core/format/number_format.h"

namespace vantrell::gui::widget {

namespace {

using geometry::Rect;

std::optional<Rect> intersect(const Rect& a, const Rect& b) {
  const float x0 = std::max(a.x, b.x);
  const float y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.x + a.width, b.x + b.width);
  const float y1 = std::min(a.y + a.height, b.y + b.height);
  if (!(x1 > x0 && y1 > y0)) return std::nullopt;
  return Rect{x0, y0, x1 - x0, y1 - y0};
}

Color with_alpha(Color c, float alpha) {
  c.a = alpha;
  return c;
}

constexpr float kTagOpacity = 0.55f;
constexpr float kTintOpacity = 0.3f;
constexpr float kLabelOpacity = 0.9f;
constexpr float kBadgeOpacity = 0.85f;
constexpr float kTagTextInset = 5.0f;
constexpr float kHoverReach = 96.0f;
constexpr float kBadgeRadius = 2.0f;

}  // namespace

std::string_view marker_hover_text(MarkerKind kind) noexcept {
  switch (kind) {
    case MarkerKind::StopLoss: return " SL ";
    case MarkerKind::TakeProfit: return " TP ";
    case MarkerKind::Trailing: return " TR ";
    case MarkerKind::LimitBuy: return " LB ";
    case MarkerKind::LimitSell: return " LS ";
  }
  return " SL ";
}

Color marker_colour(const BookRowColours& colours, MarkerKind kind, float alpha) {
  switch (kind) {
    case MarkerKind::StopLoss:
    case MarkerKind::LimitSell:
      return with_alpha(colours.stop_loss, alpha);
    case MarkerKind::TakeProfit:
    case MarkerKind::LimitBuy:
      return with_alpha(colours.take_profit, alpha);
    case MarkerKind::Trailing:
      break;
  }
  return with_alpha(colours.trailing, alpha);
}

std::string price_tag_text(const Decimal& price, bool two_decimals, bool compact) {
  if (two_decimals) {
    return core::format::format_decimal_text(
        price.round_dp(2, RoundingMode::HalfAwayFromZero).rescale(2).to_string());
  }
  if (compact) return core::format::format_compact_amount(price, 0);
  return core::format::format_decimal_text(price.to_string());
}

void plan_badge(std::vector<BookRowOp>& out, std::string text, const Rect& area, float font_size,
                const Rect& viewport, const Color& background, const Color& text_colour,
                const BadgeMeasure& measure) {
  const geometry::Point size = measure(text, false, font_size);
  const float d = std::max(size.x, size.y);
  const Rect badge{area.x + area.width - d, area.y, d, area.height};
  const auto shown = intersect(badge, viewport);
  if (!shown) return;
  out.push_back(book_row_op::PushClip{*shown});
  out.push_back(book_row_op::Fill{badge, background, kBadgeRadius});
  out.push_back(book_row_op::Text{std::move(text),
                                  {badge.x + d * 0.5f, area.y + area.height * 0.5f},
                                  true,
                                  false,
                                  font_size,
                                  text_colour});
  out.push_back(book_row_op::PopClip{});
}

std::vector<BookRowOp> plan_book_row(const BookRowData& row, const BookRowGeometry& g,
                                     const Rect& viewport, std::optional<geometry::Point> pointer,
                                     const BookRowColours& colours, const BadgeMeasure& measure) {
  std::vector<BookRowOp> out;
  const bool hovered = pointer && g.r.contains(*pointer);
  // 1. The row's own content.
  out.push_back(book_row_op::Content{});
  // 2. The row line across the view.
  if (row.line_on) {
    out.push_back(book_row_op::Fill{
        {viewport.x, g.r.y + (g.r.height - 1) * 0.5f, viewport.width, 1}, row.line_colour});
  }
  // 3. The price tag.
  if (row.tag_mode && !row.tag_kind) {
    std::string text = price_tag_text(row.tag_price, *row.tag_mode, row.compact_numbers);
    const geometry::Point size = measure(text, true, row.font_size);
    const float w = std::max(size.x, size.y);
    const Rect& cell = row.tag_side == 1 ? g.c2 : g.c1;
    const float right = row.tag_side == 1 ? g.r.x + g.r.width : cell.x + cell.width;
    const float box_w = std::max(w, cell.width);
    const Rect box{right - box_w, g.r.y, box_w, g.r.height};
    const float anchor_x = cell.x + cell.width - kTagTextInset;
    Color tag = colours.tags.empty()
                    ? colours.badge_default
                    : colours.tags[std::min<std::size_t>(row.tag_colour_index, colours.tags.size() - 1)];
    tag = with_alpha(tag, kTagOpacity);
    out.push_back(book_row_op::Fill{g.r, tag});
    if (auto shown = intersect(box, viewport)) {
      out.push_back(book_row_op::PushClip{*shown});
      out.push_back(book_row_op::Fill{*shown, tag});
      out.push_back(book_row_op::Text{std::move(text),
                                      {anchor_x, shown->y + shown->height * 0.5f},
                                      false,
                                      true,
                                      row.font_size,
                                      colours.badge_text});
      out.push_back(book_row_op::PopClip{});
    }
  }
  // 4. The volume bar in the first cell, at most its width.
  {
    double ratio = 0;
    if (auto q = row.bar_value.checked_div(row.bar_max)) ratio = std::min(q->to_f64(), 1.0);
    out.push_back(book_row_op::Fill{
        {g.c1.x, g.c1.y, g.c1.width * static_cast<float>(ratio), g.c1.height}, row.bar_colour});
  }
  // 5. The hover fill.
  if (hovered) out.push_back(book_row_op::Fill{g.r, colours.hover});
  // 6. One tint.
  if (row.tint_a_on) {
    const Color tint = with_alpha(row.tint_a_rgb, kTintOpacity);
    if (g.r.x > viewport.x) {
      out.push_back(book_row_op::Fill{{viewport.x, g.r.y, g.r.x - viewport.x, g.r.height}, tint});
    }
    out.push_back(book_row_op::Fill{g.c1, tint});
  } else if (row.tint_b_on) {
    out.push_back(book_row_op::Fill{g.c1, with_alpha(row.tint_b_rgb, kTintOpacity)});
  }
  // 7. The label badge.
  if (row.label_text) {
    plan_badge(out, " " + *row.label_text + " ", g.a, row.font_size, viewport,
               with_alpha(colours.label, kLabelOpacity), row.label_text_colour, measure);
  }
  // 8. The cells.
  out.push_back(book_row_op::Cells{});
  // 9. The start, marker and hover badges, unless a label is shown.
  if (row.label_text) return out;
  const std::optional<MarkerKind> kind = row.tag_mode ? row.tag_kind : std::nullopt;
  if (row.start_on) {
    plan_badge(out, " Старт ", g.a, row.font_size, viewport,
               with_alpha(colours.start, kBadgeOpacity), colours.badge_text, measure);
  } else if ((kind || hovered) && row.marker_text) {
    Color bg = colours.badge_default;
    if (kind) {
      bg = marker_colour(colours, *kind, kBadgeOpacity);
    } else if (row.marker_highlight) {
      bg = with_alpha(colours.start, kBadgeOpacity);
    }
    plan_badge(out, *row.marker_text, g.a, row.font_size, viewport, bg, colours.badge_text,
               measure);
  }
  if (!kind && row.hover_kind && pointer) {
    const Rect& w = g.widget;
    const bool near = pointer->x >= w.x - kHoverReach && pointer->x < w.x + w.width &&
                      pointer->y >= w.y && pointer->y < w.y + w.height;
    if (near) {
      plan_badge(out, std::string(marker_hover_text(*row.hover_kind)), g.a, row.font_size,
                 viewport, marker_colour(colours, *row.hover_kind, kBadgeOpacity),
                 colours.badge_text, measure);
    }
  }
  return out;
}

}  // namespace vantrell::gui::widget

// Painting with ImGui.
#include <imgui.h>

#include "src/gui/widget/fonts.h"

namespace vantrell::gui::widget {

void draw_book_row_plan(const std::vector<BookRowOp>& plan, FontProvider& fonts,
                        const std::function<void()>& content, const std::function<void()>& cells) {
  ImDrawList* draw = ImGui::GetWindowDrawList();
  auto u32 = [](const Color& c) { return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a)); };
  for (const BookRowOp& op : plan) {
    std::visit(
        [&](const auto& o) {
          using O = std::decay_t<decltype(o)>;
          if constexpr (std::is_same_v<O, book_row_op::Content>) {
            if (content) content();
          } else if constexpr (std::is_same_v<O, book_row_op::Cells>) {
            if (cells) cells();
          } else if constexpr (std::is_same_v<O, book_row_op::Fill>) {
            draw->AddRectFilled(ImVec2(o.rect.x, o.rect.y),
                                ImVec2(o.rect.x + o.rect.width, o.rect.y + o.rect.height),
                                u32(o.colour), o.radius);
          } else if constexpr (std::is_same_v<O, book_row_op::PushClip>) {
            draw->PushClipRect(ImVec2(o.rect.x, o.rect.y),
                               ImVec2(o.rect.x + o.rect.width, o.rect.y + o.rect.height), true);
          } else if constexpr (std::is_same_v<O, book_row_op::PopClip>) {
            draw->PopClipRect();
          } else {
            ScopedFont font(fonts, FontKey{.family = kVerdanaFamily,
                                           .weight = o.semibold ? FontWeight::Semibold
                                                                : FontWeight::Regular,
                                           .size = o.size});
            const ImVec2 ts = ImGui::CalcTextSize(o.text.data(), o.text.data() + o.text.size());
            const float x = o.centred ? o.anchor.x - ts.x * 0.5f : o.anchor.x - ts.x;
            draw->AddText(ImVec2(x, o.anchor.y - ts.y * 0.5f), u32(o.colour), o.text.data(),
                          o.text.data() + o.text.size());
          }
        },
        op);
  }
}

}  // namespace vantrell::gui::widget

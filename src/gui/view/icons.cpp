#include "src/gui/view/icons.h"

#include <cmath>
#include <initializer_list>

namespace vantrell::gui::view {

namespace {

// Points are given on a 16 x 16 grid and scaled into the square.
struct Grid {
  ImVec2 min;
  float unit;
  ImVec2 operator()(float x, float y) const { return ImVec2(min.x + x * unit, min.y + y * unit); }
};

void gear(ImDrawList* d, const Grid& g, ImU32 c) {
  const ImVec2 center = g(8, 8);
  const float outer = 6.5f * g.unit;
  const float inner = 4.6f * g.unit;
  constexpr int kTeeth = 8;
  for (int i = 0; i < kTeeth; ++i) {
    const float a = static_cast<float>(i) * 6.2831853f / kTeeth;
    const float w = 0.28f;
    d->AddQuadFilled(ImVec2(center.x + std::cos(a - w) * inner, center.y + std::sin(a - w) * inner),
                     ImVec2(center.x + std::cos(a - w * 0.6f) * outer,
                            center.y + std::sin(a - w * 0.6f) * outer),
                     ImVec2(center.x + std::cos(a + w * 0.6f) * outer,
                            center.y + std::sin(a + w * 0.6f) * outer),
                     ImVec2(center.x + std::cos(a + w) * inner, center.y + std::sin(a + w) * inner),
                     c);
  }
  d->AddCircle(center, 3.9f * g.unit, c, 20, 1.8f * g.unit);
}

void bell(ImDrawList* d, const Grid& g, ImU32 c) {
  const float t = 1.4f * g.unit;
  d->PathArcTo(g(8, 6.5f), 4.2f * g.unit, 3.14159f, 6.28318f, 12);
  d->PathLineTo(g(12.2f, 11));
  d->PathLineTo(g(13.5f, 12.5f));
  d->PathLineTo(g(2.5f, 12.5f));
  d->PathLineTo(g(3.8f, 11));
  d->PathStroke(c, ImDrawFlags_Closed, t);
  d->AddCircleFilled(g(8, 14.3f), 1.3f * g.unit, c, 10);
  d->AddLine(g(8, 1), g(8, 2.3f), c, t);
}

void lock(ImDrawList* d, const Grid& g, ImU32 c, bool open) {
  const float t = 1.5f * g.unit;
  d->AddRectFilled(g(3, 7.5f), g(13, 15), c, 1.5f * g.unit);
  const float shift = open ? -3.5f : 0.0f;
  d->PathArcTo(g(8 + shift, 6), 3.0f * g.unit, 3.14159f, 6.28318f, 10);
  d->PathStroke(c, 0, t);
  d->AddLine(g(5 + shift, 6), g(5 + shift, 7.6f), c, t);
  if (!open) d->AddLine(g(11, 6), g(11, 7.6f), c, t);
}

void plug(ImDrawList* d, const Grid& g, ImU32 c) {
  const float t = 1.5f * g.unit;
  d->AddLine(g(6, 1.5f), g(6, 5), c, t);
  d->AddLine(g(10, 1.5f), g(10, 5), c, t);
  d->AddRectFilled(g(3.5f, 5), g(12.5f, 7.5f), c, 0.5f * g.unit);
  d->PathLineTo(g(4.5f, 7.5f));
  d->PathLineTo(g(4.5f, 9.5f));
  d->PathArcTo(g(8, 9.5f), 3.5f * g.unit, 3.14159f, 0, 10);
  d->PathLineTo(g(11.5f, 7.5f));
  d->PathFillConvex(c);
  d->AddLine(g(8, 12.5f), g(8, 15), c, t);
}

void log_file(ImDrawList* d, const Grid& g, ImU32 c) {
  const float t = 1.3f * g.unit;
  d->PathLineTo(g(3, 1.5f));
  d->PathLineTo(g(10, 1.5f));
  d->PathLineTo(g(13, 4.5f));
  d->PathLineTo(g(13, 14.5f));
  d->PathLineTo(g(3, 14.5f));
  d->PathStroke(c, ImDrawFlags_Closed, t);
  for (float y : {6.0f, 8.5f, 11.0f}) d->AddLine(g(5.5f, y), g(10.5f, y), c, t);
}

void info(ImDrawList* d, const Grid& g, ImU32 c) {
  d->AddCircle(g(8, 8), 6.5f * g.unit, c, 24, 1.4f * g.unit);
  d->AddCircleFilled(g(8, 4.8f), 1.0f * g.unit, c, 8);
  d->AddRectFilled(g(7.2f, 6.8f), g(8.8f, 11.8f), c);
}

}  // namespace

void draw_icon(ImDrawList* draw, Icon icon, ImVec2 min, float size, ImU32 color) {
  const Grid g{min, size / 16.0f};
  const float t = 1.5f * g.unit;
  switch (icon) {
    case Icon::Cross:
      draw->AddLine(g(4, 4), g(12, 12), color, t);
      draw->AddLine(g(12, 4), g(4, 12), color, t);
      break;
    case Icon::Plus:
      draw->AddLine(g(8, 2.5f), g(8, 13.5f), color, t);
      draw->AddLine(g(2.5f, 8), g(13.5f, 8), color, t);
      break;
    case Icon::Gear:
      gear(draw, g, color);
      break;
    case Icon::Bell:
      bell(draw, g, color);
      break;
    case Icon::LockOpen:
      lock(draw, g, color, true);
      break;
    case Icon::LockClosed:
      lock(draw, g, color, false);
      break;
    case Icon::Plug:
      plug(draw, g, color);
      break;
    case Icon::LogFile:
      log_file(draw, g, color);
      break;
    case Icon::Info:
      info(draw, g, color);
      break;
  }
}

void draw_logo(ImDrawList* draw, ImVec2 min, float size, ImU32 tile, ImU32 mark) {
  draw->AddRectFilled(min, ImVec2(min.x + size, min.y + size), tile, size * 0.22f);
  const ImVec2 points[] = {ImVec2(min.x + size * 0.26f, min.y + size * 0.28f),
                           ImVec2(min.x + size * 0.50f, min.y + size * 0.74f),
                           ImVec2(min.x + size * 0.74f, min.y + size * 0.28f)};
  draw->AddPolyline(points, 3, mark, ImDrawFlags_None, size * 0.09f);
}

}  // namespace vantrell::gui::view

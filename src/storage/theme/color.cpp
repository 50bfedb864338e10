#include "src/storage/theme/color.h"

#include <algorithm>
#include <cmath>

namespace vantrell::storage::theme {

namespace {

float to_linear(float c) {
  if (c < 0.04045f) return c / 12.92f;
  return std::pow((c + 0.055f) / 1.055f, 2.4f);
}

float to_srgb(float c) {
  if (c < 0.0031308f) return 12.92f * c;
  return 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f;
}

std::uint8_t channel_byte(float c) {
  if (std::isnan(c)) return 0;
  float v = std::round(c * 255.0f);  // halves away from zero
  if (v < 0.0f) return 0;
  if (v > 255.0f) return 255;
  return static_cast<std::uint8_t>(v);
}

}  // namespace

Color mix(const Color& a, const Color& b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  auto channel = [t](float x, float y) {
    return to_srgb(to_linear(x) * (1.0f - t) + to_linear(y) * t);
  };
  return Color{channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b), a.a * (1.0f - t) + b.a * t};
}

Color readable_on(const Color& x) {
  float luminance = 0.2126f * x.r + 0.7152f * x.g + 0.0722f * x.b;
  return luminance > 0.55f ? kBlack : kWhite;
}

std::array<std::uint8_t, 4> color_bytes(const Color& c) {
  return {channel_byte(c.r), channel_byte(c.g), channel_byte(c.b), channel_byte(c.a)};
}

bool equal_at_8_bits(const Color& a, const Color& b) {
  return color_bytes(a) == color_bytes(b);
}

}  // namespace vantrell::storage::theme

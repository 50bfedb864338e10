#pragma once
// Theme colours: four 32-bit floats r, g, b, a holding gamma-encoded sRGB channels, nominally
// 0 to 1 (the GUI maps them to its own colour type). Their text form, "#RRGGBB" or
// "#RRGGBBAA", and its lenient reading are the serialization layer's HexColor.
#include <array>
#include <cstdint>

#include "base/serde/codecs/hex_color.h"

namespace vantrell::storage::theme {

using Color = HexColor;

inline constexpr Color kTransparent{0.0f, 0.0f, 0.0f, 0.0f};
inline constexpr Color kBlack{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

// The colour whose channels are the given bytes divided by 255, as the colour text reads it.
constexpr Color rgba8(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255) {
  return Color{static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f,
               static_cast<float>(b) / 255.0f, static_cast<float>(a) / 255.0f};
}

// The mix of a and b at t (clamped to 0..1) in linear light: each of r, g, b through the
// sRGB transfer function, mixed, and back; alpha mixed directly. All in 32-bit floats.
Color mix(const Color& a, const Color& b, float t);

// Black or white, whichever reads on `x`: black when the luminance of the stored channels
// (0.2126 r + 0.7152 g + 0.0722 b) is above 0.55, else white.
Color readable_on(const Color& x);

// The colour with its alpha replaced (not multiplied).
constexpr Color with_alpha(const Color& c, float a) {
  return Color{c.r, c.g, c.b, a};
}

// The 8-bit form: each channel times 255, rounded half away from zero, clamped to 0..255
// (not-a-number gives 0); the order r, g, b, a.
std::array<std::uint8_t, 4> color_bytes(const Color& c);

// Whether two colours have the same 8-bit form.
bool equal_at_8_bits(const Color& a, const Color& b);

}  // namespace vantrell::storage::theme

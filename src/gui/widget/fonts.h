#pragma once
// Fonts as the views ask for them: by family, weight and size in logical pixels. The GUI
// runtime's font manager answers; a font not in the atlas yet is added between frames and
// the nearest one stands in until then.
//
// Light header: no ImGui. A FontHandle is the atlas's font, opaque here.
#include <compare>
#include <cstdint>
#include <string>

namespace vantrell::gui::widget {

// The family names the views use. "RF Dewi" is the interface face, "Verdana" the face of
// clocks, price tags and badges.
inline constexpr const char* kInterfaceFamily = "RF Dewi";
inline constexpr const char* kVerdanaFamily = "Verdana";
inline constexpr float kDefaultTextSize = 16.0f;

enum class FontWeight : std::uint16_t {
  Regular = 400,
  Medium = 500,
  Semibold = 600,
  Bold = 700,
};

struct FontKey {
  std::string family = kInterfaceFamily;
  FontWeight weight = FontWeight::Regular;
  float size = kDefaultTextSize;  // logical pixels
  friend auto operator<=>(const FontKey&, const FontKey&) = default;
  friend bool operator==(const FontKey&, const FontKey&) = default;
};

struct FontHandle {
  void* font = nullptr;  // ImFont*
  explicit operator bool() const noexcept { return font != nullptr; }
};

class FontProvider {
 public:
  virtual ~FontProvider() = default;
  // The font for `key`, or the nearest one while it is being added.
  virtual FontHandle font(const FontKey& key) = 0;
  virtual FontHandle default_font() = 0;
  // The interface scale (1.0 = 100 %).
  virtual float ui_scale() const = 0;
};

// Pushes a font onto the current ImGui context for the scope (nothing for an empty handle).
class ScopedFont {
 public:
  explicit ScopedFont(FontHandle handle);
  ScopedFont(FontProvider& fonts, const FontKey& key) : ScopedFont(fonts.font(key)) {}
  ~ScopedFont();
  ScopedFont(const ScopedFont&) = delete;
  ScopedFont& operator=(const ScopedFont&) = delete;

 private:
  bool pushed_ = false;
};

}  // namespace vantrell::gui::widget

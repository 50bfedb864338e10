#pragma once
// The font manager: one font atlas shared by every window's ImGui context, holding each font
// that a view has asked for by family, weight and size. A font not in the atlas yet is
// recorded and the nearest one stands in; `rebuild_if_needed` (between frames) adds it.
// Family names can be aliases of the shipped faces ("RF Dewi" -> Open Sans, "Verdana" ->
// DejaVu Sans). Every face is backed by the symbol face for the glyphs it lacks.
//
// Header without ImGui: the atlas is only forward-declared.
#include <cstdint>
#include <expected>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "src/gui/runtime/error.h"
#include "src/gui/widget/fonts.h"

struct ImFontAtlas;

namespace vantrell::gui::runtime {

class FontManager final : public widget::FontProvider {
 public:
  FontManager();
  ~FontManager() override;
  FontManager(const FontManager&) = delete;
  FontManager& operator=(const FontManager&) = delete;

  // Registers the shipped faces from `fonts_dir` under their names and aliases. Fails when
  // the default face cannot be read; a missing optional face is only logged.
  std::expected<void, GuiError> load_shipped_faces(const std::filesystem::path& fonts_dir);

  // Registers one face (a TrueType file's bytes).
  void add_face(std::string family, widget::FontWeight weight, std::vector<unsigned char> data);
  // `alias` names `family` (lookups are case-insensitive).
  void add_alias(std::string alias, std::string family);
  // The face that fills in glyphs the others lack.
  void set_symbol_family(std::string family) { symbol_family_ = std::move(family); }
  void set_default_key(widget::FontKey key) { default_key_ = std::move(key); }

  widget::FontHandle font(const widget::FontKey& key) override;
  widget::FontHandle default_font() override;
  float ui_scale() const override { return scale_; }
  // Changing the scale re-rasterises every font at the next rebuild.
  void set_ui_scale(float scale);

  // Asks for a font without drawing it (fonts wanted before the first frame).
  void request(const widget::FontKey& key);
  // While on, fonts are rasterised with the start-up glyph set only (the Latin and Cyrillic
  // letters, digits, punctuation and the few symbols the views draw most), so the first frame
  // is not held up by ~2,400 glyphs a font. Turning it off has every font rasterised with the
  // full set at the next rebuild (between frames, right after the first one).
  void set_startup_glyphs(bool on);
  bool startup_glyphs() const noexcept { return startup_glyphs_; }
  // Builds the atlas when fonts were asked for or the scale changed. Returns true when the
  // atlas changed (its texture must be uploaded again). Never call during a frame.
  bool rebuild_if_needed();
  bool has_pending() const noexcept { return !pending_.empty() || rebuild_all_; }

  ImFontAtlas* atlas() noexcept { return atlas_.get(); }
  std::size_t font_count() const noexcept { return baked_.size(); }
  // Whether `handle`'s font has a glyph of its own for `codepoint` (not the fallback box).
  static bool has_glyph(widget::FontHandle handle, char32_t codepoint);
  // The size in pixels `handle` was rasterised at.
  static float pixel_size(widget::FontHandle handle);

  // The family that `name` resolves to ("" when unknown).
  std::string resolve_family(const std::string& name) const;

 private:
  struct Face {
    std::string family;
    widget::FontWeight weight;
    std::vector<unsigned char> data;
  };
  // A font as baked: the face and the size in logical pixels (rounded to halves).
  struct Resolved {
    std::size_t face = 0;
    float size = 0;
    friend auto operator<=>(const Resolved&, const Resolved&) = default;
  };

  std::optional<Resolved> resolve(const widget::FontKey& key) const;
  void add_to_atlas(const Resolved& r);
  widget::FontHandle nearest_baked(const Resolved& r) const;

  std::unique_ptr<ImFontAtlas> atlas_;
  std::vector<Face> faces_;
  std::map<std::string, std::string> aliases_;  // lower-case alias -> family
  std::string symbol_family_;
  widget::FontKey default_key_;
  float scale_ = 1.0f;
  bool rebuild_all_ = false;
  bool built_once_ = false;
  bool startup_glyphs_ = false;
  std::map<Resolved, void*> baked_;  // -> ImFont*
  std::set<Resolved> pending_;
};

}  // namespace vantrell::gui::runtime

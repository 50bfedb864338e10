#include "src/gui/runtime/font_manager.h"

#include <imgui.h>
#include <imgui_freetype.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "base/log/log.h"

namespace vantrell::gui::runtime {

namespace {

constexpr const char* kLogTarget = "vantrell::gui::runtime::fonts";

// Latin, Cyrillic and the symbol blocks the views draw: punctuation and currency signs,
// letter-like symbols (№), arrows, mathematical operators (− × ≈), technical symbols, box
// drawing, blocks and geometric shapes (● ▲ ▼ ■), miscellaneous symbols and dingbats (✓ ✕).
const ImWchar kGlyphRanges[] = {
    0x0020, 0x024F,  // Basic Latin, Latin-1, Latin Extended-A and -B
    0x0400, 0x052F,  // Cyrillic and its supplement
    0x2000, 0x206F,  // General punctuation
    0x20A0, 0x20CF,  // Currency symbols
    0x2100, 0x214F,  // Letter-like symbols
    0x2190, 0x21FF,  // Arrows
    0x2200, 0x22FF,  // Mathematical operators
    0x2300, 0x23FF,  // Miscellaneous technical
    0x2500, 0x25FF,  // Box drawing, block elements, geometric shapes
    0x2600, 0x26FF,  // Miscellaneous symbols
    0x2700, 0x27BF,  // Dingbats
    0,
};

// The start-up set: what the first frame draws almost always. Anything else shows as the
// fallback glyph until the full set is built right after the first frame.
const ImWchar kStartupGlyphRanges[] = {
    0x0020, 0x007E,  // Basic Latin
    0x00A0, 0x00FF,  // Latin-1 (no-break space, °, ±, ×, «», accented letters)
    0x0401, 0x0401,  // Ё
    0x0410, 0x044F,  // Russian letters
    0x0451, 0x0451,  // ё
    0x2010, 0x2026,  // dashes, quotes, bullet, ellipsis
    0x20AC, 0x20AC,  // €
    0x20BD, 0x20BD,  // ₽
    0x2116, 0x2116,  // №
    0x2190, 0x2193,  // arrows
    0x2212, 0x2212,  // −
    0x2248, 0x2248,  // ≈
    0x25A0, 0x25A0,  // ■
    0x25B2, 0x25B2,  // ▲
    0x25BC, 0x25BC,  // ▼
    0x25CF, 0x25CF,  // ●
    0x2610, 0x2611,  // ☐ ☑
    0x2713, 0x2713,  // ✓
    0x2715, 0x2715,  // ✕
    0,
};

constexpr float kMinSize = 4.0f;
constexpr float kMaxSize = 256.0f;

std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

std::expected<std::vector<unsigned char>, std::string> read_file(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary | std::ios::ate);
  if (!in) return std::unexpected("cannot open " + p.string());
  // One read of the whole file (a byte-by-byte stream iterator cost most of the start-up's
  // set-up time).
  const std::streamoff size = in.tellg();
  if (size <= 0) return std::unexpected("empty file " + p.string());
  std::vector<unsigned char> data(static_cast<std::size_t>(size));
  in.seekg(0);
  if (!in.read(reinterpret_cast<char*>(data.data()), size)) {
    return std::unexpected("cannot read " + p.string());
  }
  return data;
}

}  // namespace

FontManager::FontManager() : atlas_(std::make_unique<ImFontAtlas>()) {
  atlas_->FontBuilderIO = ImGuiFreeType::GetBuilderForFreeType();
  atlas_->FontBuilderFlags = ImGuiFreeTypeBuilderFlags_LightHinting;
}

FontManager::~FontManager() = default;

std::expected<void, GuiError> FontManager::load_shipped_faces(const std::filesystem::path& dir) {
  struct Shipped {
    const char* file;
    const char* family;
    widget::FontWeight weight;
    bool required;
  };
  static constexpr Shipped kShipped[] = {
      {"OpenSans-Regular.ttf", "Open Sans", widget::FontWeight::Regular, true},
      {"OpenSans-Semibold.ttf", "Open Sans", widget::FontWeight::Semibold, false},
      {"OpenSans-Bold.ttf", "Open Sans", widget::FontWeight::Bold, false},
      {"DejaVuSans.ttf", "DejaVu Sans", widget::FontWeight::Regular, false},
      {"DejaVuSans-Bold.ttf", "DejaVu Sans", widget::FontWeight::Bold, false},
  };
  for (const auto& s : kShipped) {
    auto data = read_file(dir / s.file);
    if (!data) {
      if (s.required) return std::unexpected(GuiError{GuiError::Kind::Font, data.error()});
      VLOG_WARN(kLogTarget, "Font file missing", kv("error", data.error()));
      continue;
    }
    add_face(s.family, s.weight, std::move(*data));
  }
  add_alias(widget::kInterfaceFamily, "Open Sans");
  add_alias(widget::kVerdanaFamily, "DejaVu Sans");
  set_symbol_family("DejaVu Sans");
  VLOG_DEBUG(kLogTarget, "Fonts registered", kv("faces", faces_.size()),
             kv_display("dir", dir.string()));
  return {};
}

void FontManager::add_face(std::string family, widget::FontWeight weight,
                           std::vector<unsigned char> data) {
  faces_.push_back(Face{std::move(family), weight, std::move(data)});
  rebuild_all_ = true;
}

void FontManager::add_alias(std::string alias, std::string family) {
  aliases_[lower(std::move(alias))] = std::move(family);
}

std::string FontManager::resolve_family(const std::string& name) const {
  const std::string key = lower(name);
  if (auto it = aliases_.find(key); it != aliases_.end()) return it->second;
  for (const auto& f : faces_) {
    if (lower(f.family) == key) return f.family;
  }
  return "";
}

std::optional<FontManager::Resolved> FontManager::resolve(const widget::FontKey& key) const {
  if (faces_.empty()) return std::nullopt;
  std::string family = resolve_family(key.family);
  if (family.empty()) family = resolve_family(default_key_.family);
  std::optional<std::size_t> best;
  int best_diff = 0;
  for (std::size_t i = 0; i < faces_.size(); ++i) {
    if (!family.empty() && faces_[i].family != family) continue;
    const int diff = static_cast<int>(faces_[i].weight) - static_cast<int>(key.weight);
    const int d = std::abs(diff);
    // Nearest weight; between two equally near, the heavier one.
    if (!best || d < std::abs(best_diff) || (d == std::abs(best_diff) && diff > best_diff)) {
      best = i;
      best_diff = diff;
    }
  }
  if (!best) best = 0;
  const float size = std::clamp(std::round(key.size * 2.0f) / 2.0f, kMinSize, kMaxSize);
  return Resolved{*best, size};
}

void FontManager::set_ui_scale(float scale) {
  scale = std::clamp(scale, 0.5f, 3.0f);
  if (scale == scale_) return;
  scale_ = scale;
  rebuild_all_ = true;
}

void FontManager::set_startup_glyphs(bool on) {
  if (on == startup_glyphs_) return;
  startup_glyphs_ = on;
  // Fonts baked with the other set are baked again.
  if (!baked_.empty()) rebuild_all_ = true;
}

void FontManager::request(const widget::FontKey& key) {
  if (auto r = resolve(key); r && !baked_.contains(*r)) pending_.insert(*r);
}

widget::FontHandle FontManager::font(const widget::FontKey& key) {
  auto r = resolve(key);
  if (!r) {
    return widget::FontHandle{atlas_->Fonts.empty() ? nullptr : atlas_->Fonts[0]};
  }
  if (auto it = baked_.find(*r); it != baked_.end()) return widget::FontHandle{it->second};
  pending_.insert(*r);
  return nearest_baked(*r);
}

widget::FontHandle FontManager::default_font() { return font(default_key_); }

widget::FontHandle FontManager::nearest_baked(const Resolved& r) const {
  void* best = nullptr;
  float best_diff = 0;
  for (const auto& [key, font] : baked_) {
    const float diff = std::abs(key.size - r.size) + (key.face == r.face ? 0.0f : 1000.0f);
    if (!best || diff < best_diff) {
      best = font;
      best_diff = diff;
    }
  }
  if (!best && !atlas_->Fonts.empty()) best = atlas_->Fonts[0];
  return widget::FontHandle{best};
}

void FontManager::add_to_atlas(const Resolved& r) {
  Face& face = faces_[r.face];
  const float pixels = r.size * scale_;
  ImFontConfig cfg;
  cfg.FontDataOwnedByAtlas = false;
  std::snprintf(cfg.Name, sizeof(cfg.Name), "%s %d, %.1fpx", face.family.c_str(),
                static_cast<int>(face.weight), static_cast<double>(r.size));
  const ImWchar* ranges = startup_glyphs_ ? kStartupGlyphRanges : kGlyphRanges;
  ImFont* font = atlas_->AddFontFromMemoryTTF(face.data.data(), static_cast<int>(face.data.size()),
                                              pixels, &cfg, ranges);
  // The symbol face fills in what this face lacks (glyphs already present are kept).
  if (!symbol_family_.empty() && face.family != symbol_family_) {
    widget::FontKey symbol_key{symbol_family_, face.weight, r.size};
    if (auto s = resolve(symbol_key); s && faces_[s->face].family == symbol_family_) {
      Face& symbols = faces_[s->face];
      ImFontConfig merge;
      merge.FontDataOwnedByAtlas = false;
      merge.MergeMode = true;
      atlas_->AddFontFromMemoryTTF(symbols.data.data(), static_cast<int>(symbols.data.size()),
                                   pixels, &merge, ranges);
    }
  }
  baked_[r] = font;
}

bool FontManager::rebuild_if_needed() {
  if (!has_pending() && built_once_) return false;
  const auto started = std::chrono::steady_clock::now();
  if (rebuild_all_) {
    for (const auto& [key, font] : baked_) pending_.insert(key);
    baked_.clear();
    atlas_->Clear();
    rebuild_all_ = false;
  }
  if (auto d = resolve(default_key_); d && !baked_.contains(*d)) pending_.insert(*d);
  for (const auto& r : pending_) add_to_atlas(r);
  pending_.clear();
  if (atlas_->Fonts.empty()) atlas_->AddFontDefault();
  atlas_->ClearTexData();
  if (!atlas_->Build()) {
    VLOG_ERROR(kLogTarget, "Font atlas build failed", kv("fonts", baked_.size()));
  }
  built_once_ = true;
  const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - started;
  VLOG_DEBUG(kLogTarget, "Font atlas built", kv("fonts", baked_.size()),
             kv("width", atlas_->TexWidth), kv("height", atlas_->TexHeight),
             kv("startup_glyphs", startup_glyphs_), kv("ms", std::round(took.count() * 10) / 10));
  return true;
}

bool FontManager::has_glyph(widget::FontHandle handle, char32_t codepoint) {
  if (!handle) return false;
  auto* font = static_cast<ImFont*>(handle.font);
  return font->FindGlyphNoFallback(static_cast<ImWchar>(codepoint)) != nullptr;
}

float FontManager::pixel_size(widget::FontHandle handle) {
  return handle ? static_cast<ImFont*>(handle.font)->FontSize : 0.0f;
}

}  // namespace vantrell::gui::runtime

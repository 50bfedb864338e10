#include "src/storage/theme/styles.h"

#include "base/log/log.h"

namespace vantrell::storage::theme {

namespace {

constexpr const char* kLogTarget = "vantrell::storage::theme::source";

using M = PaletteMember;

// How one style colour follows from the palette.
struct D {
  enum class Op : std::uint8_t { Transparent, Member, On, Alpha, MixWhite, MixBlack, Mix };
  Op op = Op::Transparent;
  M a = M::SurfaceBase;
  M b = M::SurfaceBase;
  float t = 0;

  static constexpr D transparent() { return D{}; }
  static constexpr D member(M m) { return D{Op::Member, m, m, 0}; }
  static constexpr D on(M m) { return D{Op::On, m, m, 0}; }
  static constexpr D alpha(M m, float v) { return D{Op::Alpha, m, m, v}; }
  static constexpr D mix_white(M m, float t) { return D{Op::MixWhite, m, m, t}; }
  static constexpr D mix_black(M m, float t) { return D{Op::MixBlack, m, m, t}; }
  static constexpr D mix(M a, M b, float t) { return D{Op::Mix, a, b, t}; }
};

constexpr D kDerivations[kStyleKeyCount] = {
#include "src/storage/theme/style_derivations.inc"
};

Color derive(const D& d, const Palette& p) {
  switch (d.op) {
    case D::Op::Transparent:
      return kTransparent;
    case D::Op::Member:
      return p[d.a];
    case D::Op::On:
      return readable_on(p[d.a]);
    case D::Op::Alpha:
      return with_alpha(p[d.a], d.t);
    case D::Op::MixWhite:
      return mix(p[d.a], kWhite, d.t);
    case D::Op::MixBlack:
      return mix(p[d.a], kBlack, d.t);
    case D::Op::Mix:
      return mix(p[d.a], p[d.b], d.t);
  }
  return kTransparent;
}

}  // namespace

ThemeStyles derive_styles(const Palette& palette) {
  ThemeStyles out;
  out.palette = palette;
  for (std::size_t i = 0; i < kStyleKeyCount; ++i) out.colors[i] = derive(kDerivations[i], palette);
  return out;
}

ThemeStyles resolve_theme(const ThemeSource& source) {
  ThemeStyles out = derive_styles(source.palette);
  for (const auto& [key, color] : source.overrides) out[key] = color;
  return out;
}

void resolve_override_paths(const std::vector<std::pair<std::string, Color>>& entries,
                            const std::function<void(StyleKey, const Color&)>& emit) {
  for (const auto& [path, color] : entries) {
    if (auto key = style_key_from_path(path)) {
      emit(*key, color);
    } else {
      VLOG_WARN(kLogTarget, "Unknown theme override path, skipped", kv("path", path));
    }
  }
}

std::map<StyleKey, Color> resolve_override_map(const std::map<std::string, Color>& entries) {
  std::map<StyleKey, Color> out;
  for (const auto& [path, color] : entries) {
    if (auto key = style_key_from_path(path)) {
      out.insert_or_assign(*key, color);
    } else {
      VLOG_WARN(kLogTarget, "Unknown theme override path, skipped", kv("path", path));
    }
  }
  return out;
}

}  // namespace vantrell::storage::theme

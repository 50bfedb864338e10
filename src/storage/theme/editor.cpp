#include "src/storage/theme/editor.h"

#include <algorithm>

#include "src/storage/theme/styles.h"

namespace vantrell::storage::theme {

namespace {

struct Label {
  std::string_view english;
  std::string_view russian;
};

constexpr Label kLabels[kPaletteMemberCount] = {
    {"Window background", "Фон окна"},
    {"Pane background", "Фон панелей"},
    {"Raised surfaces", "Фон всплывающих слоёв"},
    {"Input background", "Фон полей ввода"},
    {"Hover highlight", "Подсветка при наведении"},
    {"Scrim", "Затемнение под окнами"},
    {"Borders", "Границы"},
    {"Input borders", "Границы полей ввода"},
    {"Focus", "Фокус"},
    {"Primary text", "Текст основной"},
    {"Secondary text", "Текст второстепенный"},
    {"Muted text", "Текст приглушённый"},
    {"Disabled text", "Текст отключённый"},
    {"Text on accent", "Текст на акценте"},
    {"Text on plates", "Текст на плашках"},
    {"Accent", "Акцент"},
    {"Accent hover", "Акцент при наведении"},
    {"Accent muted", "Акцент приглушённый"},
    {"Success", "Успех"},
    {"Warning", "Предупреждение"},
    {"Danger", "Ошибка / опасность"},
    {"Info", "Информация"},
    {"Long / bid / up", "Покупка / bid / рост"},
    {"Short / ask / down", "Продажа / ask / падение"},
    {"Neutral", "Нейтральное значение"},
};

bool same_bits(const Color& a, const Color& b) {
  return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

}  // namespace

const std::map<StyleKey, std::vector<PaletteMember>>& style_palette_dependencies() {
  static const std::map<StyleKey, std::vector<PaletteMember>> deps = [] {
    std::map<StyleKey, std::vector<PaletteMember>> out;
    const Palette base_palette = default_palette();
    const ThemeStyles base = derive_styles(base_palette);
    constexpr Color kProbes[] = {{0.03f, 0.11f, 0.07f, 1.0f}, {0.97f, 0.89f, 0.93f, 1.0f}};
    for (PaletteMember m : all_palette_members()) {
      for (const Color& probe : kProbes) {
        Palette p = base_palette;
        p[m] = probe;
        const ThemeStyles probed = derive_styles(p);
        for (StyleKey key : all_style_keys()) {
          if (same_bits(probed[key], base[key])) continue;
          auto& list = out[key];
          if (std::find(list.begin(), list.end(), m) == list.end()) list.push_back(m);
        }
      }
    }
    return out;
  }();
  return deps;
}

const std::map<StyleKey, DependencyCaption>& style_dependency_captions() {
  static const std::map<StyleKey, DependencyCaption> captions = [] {
    std::map<StyleKey, DependencyCaption> out;
    for (const auto& [key, members] : style_palette_dependencies()) {
      DependencyCaption c;
      for (std::size_t i = 0; i < members.size(); ++i) {
        if (i) {
          c.english += " + ";
          c.russian += " + ";
        }
        c.english += palette_member_label(members[i], EditorLanguage::English);
        c.russian += palette_member_label(members[i], EditorLanguage::Russian);
      }
      out.emplace(key, std::move(c));
    }
    return out;
  }();
  return captions;
}

std::string_view palette_member_label(PaletteMember member, EditorLanguage language) {
  const Label& l = kLabels[static_cast<std::size_t>(member)];
  return language == EditorLanguage::English ? l.english : l.russian;
}

PickerDrag picker_press_region(float x, float y) {
  if (!(x >= 0.0f && x < kPickerWidth)) return PickerDrag::None;
  if (y >= 0.0f && y < 140.0f) return PickerDrag::SaturationValue;
  if (y >= 146.0f && y < 160.0f) return PickerDrag::Hue;
  if (y >= 166.0f && y < 180.0f) return PickerDrag::Alpha;
  return PickerDrag::None;
}

std::optional<PickerMessage> picker_drag_colour(const PickerColor& color, const EditedColor& target,
                                                PickerDrag mode, float x, float y) {
  PickerColor c = color;
  const float t = std::clamp(x / kPickerWidth, 0.0f, 1.0f);
  switch (mode) {
    case PickerDrag::None:
      return std::nullopt;
    case PickerDrag::SaturationValue:
      c.s = t;
      c.v = std::clamp(1.0f - y / 140.0f, 0.0f, 1.0f);
      break;
    case PickerDrag::Hue:
      c.h = t * 360.0f;
      break;
    case PickerDrag::Alpha:
      c.a = t;
      break;
  }
  if (const auto* member = std::get_if<PaletteMember>(&target)) {
    return PaletteColorPicked{*member, c};
  }
  return OverrideColorPicked{std::get<StyleKey>(target), c};
}

}  // namespace vantrell::storage::theme

#include "src/storage/theme/palette.h"

namespace vantrell::storage::theme {

namespace {

// The members in declared order, as pointers into the record.
constexpr Color Palette::*kMembers[kPaletteMemberCount] = {
    &Palette::surface_base,  &Palette::surface_pane,   &Palette::surface_raised,
    &Palette::surface_input, &Palette::surface_hover,  &Palette::scrim,
    &Palette::border,        &Palette::border_input,   &Palette::focus,
    &Palette::text_primary,  &Palette::text_secondary, &Palette::text_muted,
    &Palette::text_disabled, &Palette::text_on_accent, &Palette::text_on_plate,
    &Palette::accent,        &Palette::accent_hover,   &Palette::accent_muted,
    &Palette::success,       &Palette::warning,        &Palette::danger,
    &Palette::info,          &Palette::long_,          &Palette::short_,
    &Palette::neutral,
};

constexpr std::string_view kNames[kPaletteMemberCount] = {
    "surface_base",   "surface_pane", "surface_raised", "surface_input",  "surface_hover",
    "scrim",          "border",       "border_input",   "focus",          "text_primary",
    "text_secondary", "text_muted",   "text_disabled",  "text_on_accent", "text_on_plate",
    "accent",         "accent_hover", "accent_muted",   "success",        "warning",
    "danger",         "info",         "long",           "short",          "neutral",
};

}  // namespace

void serde_record(serde::RecordBuilder<Palette>& r) {
  r.name("Palette");
  r.field(&Palette::long_).rename("long");
  r.field(&Palette::short_).rename("short");
  // Every member is optional; an absent one keeps its default (the "Dark" palette).
  r.all_defaulted();
}

Color& Palette::operator[](PaletteMember m) {
  return this->*kMembers[static_cast<std::size_t>(m)];
}

const Color& Palette::operator[](PaletteMember m) const {
  return this->*kMembers[static_cast<std::size_t>(m)];
}

std::string_view palette_member_name(PaletteMember m) {
  return kNames[static_cast<std::size_t>(m)];
}

const std::array<PaletteMember, kPaletteMemberCount>& all_palette_members() {
  static const std::array<PaletteMember, kPaletteMemberCount> all = [] {
    std::array<PaletteMember, kPaletteMemberCount> out{};
    for (std::size_t i = 0; i < kPaletteMemberCount; ++i) out[i] = static_cast<PaletteMember>(i);
    return out;
  }();
  return all;
}

}  // namespace vantrell::storage::theme

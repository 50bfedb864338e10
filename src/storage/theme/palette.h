#pragma once
// The palette: the 25 base colours of a theme, from which every style colour follows
// (styles.h). Stored as a record of colour texts, all 25 members in declared order; on
// reading every member is optional and takes the default below, which is the palette of
// the built-in "Dark" theme. Keys are matched exactly; unknown keys are skipped; a member
// given twice fails; a sequence form holds the members in order (at most 25).
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>

#include "base/serde/record.h"
#include "src/storage/theme/color.h"

namespace vantrell::storage::theme {

enum class PaletteMember : std::uint8_t {
  SurfaceBase,
  SurfacePane,
  SurfaceRaised,
  SurfaceInput,
  SurfaceHover,
  Scrim,
  Border,
  BorderInput,
  Focus,
  TextPrimary,
  TextSecondary,
  TextMuted,
  TextDisabled,
  TextOnAccent,
  TextOnPlate,
  Accent,
  AccentHover,
  AccentMuted,
  Success,
  Warning,
  Danger,
  Info,
  Long,
  Short,
  Neutral,
};
BOOST_DESCRIBE_ENUM(PaletteMember, SurfaceBase, SurfacePane, SurfaceRaised, SurfaceInput,
                    SurfaceHover, Scrim, Border, BorderInput, Focus, TextPrimary, TextSecondary,
                    TextMuted, TextDisabled, TextOnAccent, TextOnPlate, Accent, AccentHover,
                    AccentMuted, Success, Warning, Danger, Info, Long, Short, Neutral)

inline constexpr std::size_t kPaletteMemberCount = 25;

struct Palette {
  Color surface_base = rgba8(0x0B, 0x06, 0x11);
  Color surface_pane = rgba8(0x20, 0x20, 0x20);
  Color surface_raised = rgba8(0x1A, 0x1A, 0x1A);
  Color surface_input = rgba8(0x43, 0x46, 0x4C);
  Color surface_hover = rgba8(0x4B, 0x4B, 0x4E);
  Color scrim = rgba8(0xFF, 0xFF, 0xFF, 0x00);
  Color border = rgba8(0x3C, 0x3D, 0x3F);
  Color border_input = rgba8(0x61, 0x61, 0x62);
  Color focus = rgba8(0xEB, 0xEC, 0xEE);
  Color text_primary = rgba8(0xE6, 0xE6, 0xE6);
  Color text_secondary = rgba8(0xD9, 0xD9, 0xD9);
  Color text_muted = rgba8(0xB6, 0xAE, 0xAE);
  Color text_disabled = rgba8(0x77, 0x77, 0x77);
  Color text_on_accent = rgba8(0xE6, 0xE6, 0xE6);
  Color text_on_plate = rgba8(0x00, 0x00, 0x00);
  Color accent = rgba8(0x36, 0x79, 0x48);
  Color accent_hover = rgba8(0x3C, 0x82, 0x50);
  Color accent_muted = rgba8(0x39, 0x57, 0x70);
  Color success = rgba8(0x56, 0xAD, 0x89);
  Color warning = rgba8(0xE4, 0xAF, 0x62);
  Color danger = rgba8(0xCC, 0x4C, 0x33);
  Color info = rgba8(0x4D, 0x8C, 0xD9);
  Color long_ = rgba8(0x13, 0x8D, 0x75);
  Color short_ = rgba8(0xB0, 0x3A, 0x2E);
  Color neutral = rgba8(0xE6, 0xE6, 0xE6);

  Color& operator[](PaletteMember m);
  const Color& operator[](PaletteMember m) const;

  friend bool operator==(const Palette&, const Palette&) = default;
};
BOOST_DESCRIBE_STRUCT(Palette, (),
                      (surface_base, surface_pane, surface_raised, surface_input, surface_hover,
                       scrim, border, border_input, focus, text_primary, text_secondary, text_muted,
                       text_disabled, text_on_accent, text_on_plate, accent, accent_hover,
                       accent_muted, success, warning, danger, info, long_, short_, neutral))
void serde_record(serde::RecordBuilder<Palette>& r);

// The stored name of a member ("surface_base", ..., "long", "short", "neutral").
std::string_view palette_member_name(PaletteMember m);

// Every member in declared order.
const std::array<PaletteMember, kPaletteMemberCount>& all_palette_members();

// The palette of the built-in "Dark" theme, which is also every member's default.
inline Palette default_palette() {
  return Palette{};
}

}  // namespace vantrell::storage::theme

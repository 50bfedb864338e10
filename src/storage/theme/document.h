#pragma once
// Theme documents: the stored form of one theme, in YAML (theme files, built-in themes,
// settings bundles), RON or MessagePack (a theme file whose extension says so).
//
// Current form (ThemeSourceRepr): `version` (written as 1), `palette`, and `overrides`, a
// map from a style path to a colour text, written in byte order of the path and left out
// when empty. Legacy form (legacy::LegacyTheme): seventeen sections of widget colours.
// A text carries no marker of its form: it is parsed once and read as the current form,
// then as the legacy form; when neither reads, the error is "data did not match any
// variant of untagged enum ThemeFile".
#include <cstdint>
#include <expected>
#include <map>
#include <string>
#include <string_view>
#include <variant>

#include <boost/describe/class.hpp>

#include "base/serde/error.h"
#include "base/serde/record.h"
#include "core/storage/format.h"
#include "src/storage/theme/legacy.h"
#include "src/storage/theme/palette.h"
#include "src/storage/theme/styles.h"

namespace vantrell::storage::theme {

struct ThemeSourceRepr {
  std::uint32_t version = 0;
  Palette palette;
  std::map<std::string, Color> overrides;

  friend bool operator==(const ThemeSourceRepr&, const ThemeSourceRepr&) = default;
};
BOOST_DESCRIBE_STRUCT(ThemeSourceRepr, (), (version, palette, overrides))
void serde_record(serde::RecordBuilder<ThemeSourceRepr>& r);

using legacy::LegacyTheme;

// One theme document as read: Current or Legacy.
struct ThemeFile : std::variant<ThemeSourceRepr, LegacyTheme> {
  using variant::variant;
  bool is_legacy() const { return index() == 1; }
};
void serde_record(serde::VariantBuilder<ThemeFile>& v);

// Reads a theme document in the given format (the whole input is one document).
std::expected<ThemeFile, SerdeError> read_theme_document(core::storage::StorageFormat format,
                                                         std::string_view bytes);

// The current-form record of a source: version 1, the palette, each override under its
// path text (sorted by path text).
ThemeSourceRepr theme_source_repr(const ThemeSource& source);

// The document text of a source in the given format.
std::expected<std::string, SerdeError> write_theme_document(core::storage::StorageFormat format,
                                                            const ThemeSource& source);

// The in-memory theme of a document; never fails.
//  Current form: the palette as read; the overrides whose paths name a style key (others
//  logged and skipped); with `version` 0 a chart colour without its measure colour is also
//  given to the measure colour (positive, negative, crosshair text).
//  Legacy form: a palette taken from the legacy colours, and as overrides exactly the
//  style colours whose legacy colour differs at 8 bits from what that palette derives.
ThemeSource theme_source_from_document(const ThemeFile& document);
ThemeSource theme_source_from_current(const ThemeSourceRepr& repr);
ThemeSource theme_source_from_legacy(const LegacyTheme& legacy);

}  // namespace vantrell::storage::theme

#include "src/storage/theme/document.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "base/serde/serde.h"

namespace vantrell::storage::theme {

void serde_record(serde::RecordBuilder<ThemeSourceRepr>& r) {
  r.name("ThemeSourceRepr");
  r.field(&ThemeSourceRepr::version).defaulted();
  r.field(&ThemeSourceRepr::overrides).defaulted().skip_if_empty();
}

void serde_record(serde::VariantBuilder<ThemeFile>& v) {
  v.name("ThemeFile");
  v.rename(0, "Current");
  v.rename(1, "Legacy");
  v.untagged();
}

std::expected<ThemeFile, SerdeError> read_theme_document(core::storage::StorageFormat format,
                                                         std::string_view bytes) {
  return from_bytes<ThemeFile>(core::storage::serde_format(format), bytes);
}

ThemeSourceRepr theme_source_repr(const ThemeSource& source) {
  ThemeSourceRepr repr;
  repr.version = 1;
  repr.palette = source.palette;
  for (const auto& [key, color] : source.overrides) {
    repr.overrides.emplace(std::string(style_key_path(key)), color);
  }
  return repr;
}

std::expected<std::string, SerdeError> write_theme_document(core::storage::StorageFormat format,
                                                            const ThemeSource& source) {
  return to_bytes(core::storage::serde_format(format), theme_source_repr(source));
}

ThemeSource theme_source_from_current(const ThemeSourceRepr& repr) {
  ThemeSource out;
  out.palette = repr.palette;
  out.overrides = resolve_override_map(repr.overrides);
  if (repr.version == 0) {
    // Documents before version 1 had no measure colours: the chart's own stood in for them.
    constexpr std::pair<StyleKey, StyleKey> kMeasure[] = {
        {StyleKey::PaneChartPositive, StyleKey::PaneChartMeasurePositive},
        {StyleKey::PaneChartNegative, StyleKey::PaneChartMeasureNegative},
        {StyleKey::PaneChartCrosshairText, StyleKey::PaneChartMeasureText},
    };
    for (const auto& [from, to] : kMeasure) {
      auto it = out.overrides.find(from);
      if (it != out.overrides.end() && !out.overrides.contains(to)) {
        out.overrides.emplace(to, it->second);
      }
    }
  }
  return out;
}

namespace {

// Every colour of a legacy record by its dotted path, found by walking the record's
// descriptor: the legacy sections name their colours as the style keys do.
void collect_legacy_colors(const serde::TypeDesc& desc, const void* value, std::string& prefix,
                           std::vector<std::pair<std::string, Color>>& out) {
  for (const auto& f : desc.fields) {
    const serde::TypeDesc& t = f.type();
    std::size_t mark = prefix.size();
    if (!prefix.empty()) prefix += '.';
    prefix += f.name;
    if (t.kind == serde::Kind::Record) {
      collect_legacy_colors(t, f.cget(value), prefix, out);
    } else {
      out.emplace_back(prefix, *static_cast<const Color*>(f.cget(value)));
    }
    prefix.resize(mark);
  }
}

Palette palette_from_legacy(const LegacyTheme& l) {
  Palette p;
  p.surface_base = l.general.background;
  p.surface_pane = l.pane.background;
  p.surface_raised = l.modal.background;
  p.surface_input = l.pick_list.primary.container.background;
  p.surface_hover = l.general.hover_effect;
  p.scrim = l.general.modal_background;
  p.border = l.general.border;
  p.border_input = l.text_input.border;
  p.focus = l.pane.shadow;
  p.text_primary = l.text.primary;
  // The legacy names of the two secondary text colours are crossed over.
  p.text_secondary = l.text.muted;
  p.text_muted = l.text.secondary;
  p.text_disabled = l.buttons.primary.disabled_text;
  p.text_on_accent = l.buttons.primary.text;
  p.text_on_plate = kBlack;
  p.accent = l.buttons.primary.background;
  p.accent_hover = l.buttons.primary.hovered_background;
  p.accent_muted = l.pane_grid.picked_split;
  p.success = l.text.success;
  p.warning = l.pane.order_book.signal_level;
  p.danger = l.text.error;
  p.info = l.pane.order_book.level;
  p.long_ = l.general.positive;
  p.short_ = l.general.negative;
  p.neutral = l.pane.tables.neutral;
  return p;
}

}  // namespace

ThemeSource theme_source_from_legacy(const LegacyTheme& legacy) {
  ThemeSource out;
  out.palette = palette_from_legacy(legacy);
  const ThemeStyles defaults = derive_styles(out.palette);
  ThemeStyles candidate = defaults;

  std::vector<std::pair<std::string, Color>> colors;
  std::string prefix;
  collect_legacy_colors(serde::type_desc<LegacyTheme>(), &legacy, prefix, colors);
  for (const auto& [path, color] : colors) {
    if (auto key = style_key_from_path(path)) candidate[*key] = color;
  }
  const auto& ob = legacy.pane.order_book;
  const auto& chart = legacy.pane.chart;
  candidate[StyleKey::PaneChartMeasurePositive] = chart.positive;
  candidate[StyleKey::PaneChartMeasureNegative] = chart.negative;
  candidate[StyleKey::PaneChartMeasureText] = chart.crosshair_text;
  candidate[StyleKey::MarketsSpot] = ob.spot_label;
  candidate[StyleKey::MarketsFutures] = ob.futures_label;

  for (StyleKey key : all_style_keys()) {
    if (!equal_at_8_bits(candidate[key], defaults[key])) out.overrides.emplace(key, candidate[key]);
  }
  return out;
}

ThemeSource theme_source_from_document(const ThemeFile& document) {
  if (const auto* current = std::get_if<ThemeSourceRepr>(&document)) {
    return theme_source_from_current(*current);
  }
  return theme_source_from_legacy(std::get<LegacyTheme>(document));
}

namespace {

class ThemeSourceDocument final : public serde::TypedCodec<ThemeSource> {
 public:
  serde::Status read_typed(serde::Deserializer& de, const serde::Token& first,
                           ThemeSource& out) const override {
    ThemeFile document;
    if (auto st = serde::read_value_from(serde::type_desc<ThemeFile>(), &document, de, first);
        !st) {
      return st;
    }
    out = theme_source_from_document(document);
    return {};
  }
  void write_typed(serde::Serializer& s, const ThemeSource& source) const override {
    const ThemeSourceRepr repr = theme_source_repr(source);
    serde::write_value(serde::type_desc<ThemeSourceRepr>(), &repr, s);
  }
};

}  // namespace

const serde::Codec& serde_codec(const ThemeSource*) {
  static const ThemeSourceDocument codec;
  return codec;
}

}  // namespace vantrell::storage::theme

#pragma once
// The profit-and-loss style label of the trading panes' side panels: the signed text from the
// number formatting with its tone mapped to the theme (positive, negative and neutral table
// colours), in Verdana 12 with a line height of 1.3 times the size. Light header: no ImGui.
#include "base/decimal/decimal.h"
#include "core/format/number_format.h"
#include "src/gui/widget/fonts.h"
#include "src/storage/theme/styles.h"

namespace vantrell::gui::widget {

// The theme colour of a tone: positive values, negative values, zero.
storage::theme::Color signed_value_color(const storage::theme::ThemeStyles& theme,
                                         core::format::ValueTone tone);

// What the label draws: its text, colour, font and line height in logical units.
struct SignedValueLabelView {
  std::string text;
  storage::theme::Color color;
  FontKey font;
  float line_height = 0;  // logical pixels
};

SignedValueLabelView signed_value_label_view(const storage::theme::ThemeStyles& theme,
                                             const Decimal& value);

// Draws the label at the toolkit's cursor (logical units times `scale`) and advances the
// cursor past it.
void draw_signed_value_label(const SignedValueLabelView& label, FontProvider& fonts, float scale);

}  // namespace vantrell::gui::widget

#pragma once
// The ladder's row texts, made once per change of the book view, the levels or the settings
// and drawn from on every frame: each row's price and volume text, whether one of the
// pane's price levels lies in it, and whether it falls on a main or intermediate multiple of
// the row step. Also the test whether a row carries a level of a kind, which the ladder and
// the chart share.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/decimal/decimal.h"
#include "core/order_book/view.h"
#include "core/storage/ui_state/levels.h"

namespace vantrell::gui::panes::order_book {

using core::storage::ui_state::Level;
using core::storage::ui_state::LevelKind;

struct RowText {
  bool has_level = false;
  std::uint64_t level_index = 0;  // the first level of the row in list order
  std::string price_text;
  std::string volume_text;
  bool bold = false;
  std::uint8_t level_class = 2;  // 0 main level row, 1 intermediate, 2 ordinary
  friend bool operator==(const RowText&, const RowText&) = default;
};

struct RowCacheSettings {
  float font_size = 12;
  std::uint32_t volume_decimals = 0;
  bool compact_small_prices = true;
  std::uint32_t main_levels_multiplier = 50;
  std::uint32_t intermediate_levels_multiplier = 10;
  bool bold_main_levels = true;
};

struct RowCache {
  std::vector<RowText> rows;  // as the view's rows, bottom to top
  float price_label_width = 0;
};

// Width of a price text in the ladder's font; the pane passes the toolkit's measure.
using MeasureText = std::function<float(std::string_view text, float size)>;
// The default measure: the ladder font ("Verdana") through the text-width cache.
float measure_ladder_text(std::string_view text, float size);

// The price span of one row: the view's row step, or the price tick times the pane's step
// without a view.
Decimal row_step(const core::order_book::OrderBookView* view, const Decimal& price_precision,
                 const Decimal& step);

RowCache rebuild_row_cache(const core::order_book::OrderBookView* view,
                           std::span<const Level> levels, const RowCacheSettings& settings,
                           const MeasureText& measure = measure_ladder_text);

// True when a level of `kind` lies in [price, price + step).
bool level_in_row(std::span<const Level> levels, const Decimal& price, const Decimal& step,
                  LevelKind kind);

}  // namespace vantrell::gui::panes::order_book

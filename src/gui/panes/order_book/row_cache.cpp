#include "src/gui/panes/order_book/row_cache.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "core/format/number_format.h"
#include "core/storage/settings/order_book/compact_price.h"
#include "src/gui/widget/text_width.h"

namespace vantrell::gui::panes::order_book {
namespace {

bool divides(const Decimal& q, std::uint32_t m) {
  return m != 0 && q.is_integer() && (q % Decimal(m)).is_zero();
}

}  // namespace

float measure_ladder_text(std::string_view text, float size) {
  return widget::measure_text_width(text, widget::TextFont{.family = std::string("Verdana")}, size)
      .width;
}

Decimal row_step(const core::order_book::OrderBookView* view, const Decimal& price_precision,
                 const Decimal& step) {
  if (view) return view->group;
  return price_precision * step;
}

RowCache rebuild_row_cache(const core::order_book::OrderBookView* view,
                           std::span<const Level> levels, const RowCacheSettings& s,
                           const MeasureText& measure) {
  RowCache cache;
  if (!view || view->rows.empty()) return cache;
  // Positions sorted by price, ties in list order, so each row finds its level by bisection.
  std::vector<std::size_t> order(levels.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return levels[a].price < levels[b].price; });
  const Decimal step = view->group;
  const bool quote = view->values_in == core::order_book::CurrencyType::Quote;
  float widest = 0;
  cache.rows.reserve(view->rows.size());
  for (const auto& row : view->rows) {
    RowText t;
    t.price_text = ::vantrell::core::storage::settings::order_book::format_compact_small_price(
        s.compact_small_prices, core::format::format_decimal_text(row.price.to_string()));
    const float w = measure(t.price_text, s.font_size);
    if (!std::isnan(w)) widest = std::max(widest, w);
    t.volume_text = core::order_book::format_compact_volume(quote ? row.notional : row.qty,
                                                            s.volume_decimals);
    const Decimal upper = row.price + step;
    auto it = std::lower_bound(order.begin(), order.end(), row.price,
                               [&](std::size_t i, const Decimal& p) { return levels[i].price < p; });
    if (it != order.end() && levels[*it].price < upper) {
      t.has_level = true;
      std::size_t first = *it;
      for (; it != order.end() && levels[*it].price < upper; ++it) first = std::min(first, *it);
      t.level_index = first;
    }
    if (!step.is_zero() && !row.price.is_zero()) {
      const Decimal q = row.price / step;
      const bool main = divides(q, s.main_levels_multiplier);
      t.level_class = main ? 0 : divides(q, s.intermediate_levels_multiplier) ? 1 : 2;
      t.bold = main && s.bold_main_levels;
    }
    cache.rows.push_back(std::move(t));
  }
  cache.price_label_width = std::ceil(widest);
  return cache;
}

bool level_in_row(std::span<const Level> levels, const Decimal& price, const Decimal& step,
                  LevelKind kind) {
  const Decimal upper = price + step;
  return std::any_of(levels.begin(), levels.end(), [&](const Level& l) {
    return l.kind == kind && price <= l.price && l.price < upper;
  });
}

}  // namespace vantrell::gui::panes::order_book

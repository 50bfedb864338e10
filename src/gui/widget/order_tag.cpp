#include "src/gui/widget/order_tag.h"

#include <fmt/format.h>

#include <algorithm>

#include "core/order_book/view.h"
#include "src/gui/widget/text_width.h"

namespace vantrell::gui::widget {

namespace {

constexpr const char* kKindCodes[] = {"SL", "TP", "TR", "LB", "LS"};

std::string replace_all(std::string s, std::string_view from, std::string_view to) {
  std::size_t at = 0;
  while ((at = s.find(from, at)) != std::string::npos) {
    s.replace(at, from.size(), to);
    at += to.size();
  }
  return s;
}

std::optional<Decimal> ratio_of(const OrderTagRecord& t) {
  if (t.reference_price) {
    if (t.reference_price->is_zero() || t.price.is_zero()) return std::nullopt;
    return t.price.checked_div(*t.reference_price);
  }
  const Decimal& p = t.price;
  if (!p.is_zero()) {
    if (p < t.lower_price) return t.lower_price.checked_div(p);
    if (p > t.lower_price && p < t.upper_price) return t.lower_price.checked_div(p);
  }
  if (!t.upper_price.is_zero() && p > t.upper_price) return p.checked_div(t.upper_price);
  if (p == t.lower_price || p == t.upper_price) return Decimal(1);
  return std::nullopt;
}

}  // namespace

std::optional<Decimal> order_tag_percent(const OrderTagRecord& tag) {
  const std::optional<Decimal> ratio = ratio_of(tag);
  if (!ratio) return std::nullopt;
  const auto percent = (*ratio - Decimal(1)).checked_mul(Decimal(100));
  if (!percent) return std::nullopt;
  const Decimal a = percent->abs();
  const std::uint32_t dp = a < Decimal(1) ? 3 : a < Decimal(10) ? 2 : a < Decimal(100) ? 1 : 0;
  return percent->round_dp(dp, RoundingMode::HalfEven);
}

std::optional<std::string> order_tag_label(const OrderTagRecord& tag) {
  const std::optional<Decimal> percent = order_tag_percent(tag);
  if (!percent) return std::nullopt;
  std::string body;
  if (tag.mode && tag.kind < 5) {
    std::string parts;
    const auto add = [&](std::string part) {
      if (!parts.empty()) parts += '|';
      parts += part;
    };
    if (tag.show_volume) {
      add(tag.volume ? tag.volume->round_dp(1, RoundingMode::HalfEven).normalize().to_string()
                     : std::string("—"));
    }
    if (tag.show_percent) add(fmt::format("{:.2f}%", percent->to_f64()));
    add(kKindCodes[tag.kind]);
    body = std::move(parts);
  } else {
    const Decimal& amount = tag.amount_override ? *tag.amount_override : tag.amount;
    if (tag.show_amount && !amount.is_zero()) {
      std::string amount_text;
      if (tag.compact_amount) {
        amount_text = core::order_book::format_compact_volume(amount, 0);
        amount_text = replace_all(std::move(amount_text), "K", "к");
        amount_text = replace_all(std::move(amount_text), "M", "М");
        amount_text = replace_all(std::move(amount_text), "B", "Б");
      } else {
        amount_text = amount.round_dp(2, RoundingMode::HalfEven).normalize().to_string();
      }
      body = amount_text + "|" + percent->to_string() + "%";
    } else {
      body = percent->to_string() + "%";
    }
  }
  return " " + body + " ";
}

std::optional<geometry::Rect> order_tag_box(const OrderTagRecord& tag, bool leading_slot_empty,
                                            std::optional<geometry::Rect> row_area, int font_size) {
  if (!leading_slot_empty || !tag.mode || tag.kind == kPlainOrderKind) return std::nullopt;
  const std::optional<std::string> label = order_tag_label(tag);
  if (!label || !row_area) return std::nullopt;
  const TextSize size = measure_text_width(*label, TextFont{.family = std::string(kVerdanaFamily)},
                                           static_cast<float>(font_size));
  const float edge = std::max(size.width, size.height);
  return geometry::Rect{row_area->x + row_area->width - edge, row_area->y, edge, row_area->height};
}

}  // namespace vantrell::gui::widget

#include "src/gui/widget/order_tag.h"

#include <gtest/gtest.h>

#include "src/gui/widget/text_width.h"

namespace vantrell::gui::widget {
namespace {

Decimal d(std::string_view s) {
  return Decimal::parse_or_panic(s);
}

OrderTagRecord plain(std::string_view price, std::string_view lower, std::string_view upper) {
  OrderTagRecord t;
  t.price = d(price);
  t.lower_price = d(lower);
  t.upper_price = d(upper);
  return t;
}

OrderTagRecord conditional(std::uint8_t kind, OrderTagRecord t) {
  t.kind = kind;
  t.mode = 1;
  return t;
}

TEST(OrderTagLabel, PercentDistanceAndPlainTags) {
  struct Case {
    const char* name;
    OrderTagRecord tag;
    std::optional<std::string> want;
  };
  std::vector<Case> cases;
  cases.push_back({"below the lower bound", plain("99", "100", "101"), " 1.01% "});
  cases.push_back({"inside the bounds: negative", plain("100.5", "100", "101"), " -0.498% "});
  cases.push_back({"on a bound", plain("100", "100", "101"), " 0% "});
  cases.push_back({"above the upper bound", plain("110", "100", "101"), " 8.91% "});
  cases.push_back({"zero price, non-zero bounds", plain("0", "100", "101"), std::nullopt});
  {
    OrderTagRecord t = plain("51000", "0", "0");
    t.reference_price = d("50000");
    cases.push_back({"reference price", t, " 2.00% "});
    t.reference_price = d("0");
    cases.push_back({"zero reference price", t, std::nullopt});
  }
  {
    OrderTagRecord t = plain("99", "100", "101");
    t.show_amount = true;
    t.amount = d("0");
    cases.push_back({"zero amount shows only the percent", t, " 1.01% "});
    t.amount = d("1234.567");
    cases.push_back({"amount to two decimals", t, " 1234.57|1.01% "});
    t.amount_override = d("1500");
    t.compact_amount = true;
    cases.push_back({"compact amount with Russian suffix", t, " 1.5к|1.01% "});
    t.amount_override = d("2500000");
    cases.push_back({"compact millions", t, " 2.5М|1.01% "});
    t.amount_override = d("12");
    cases.push_back({"compact below a thousand", t, " 12|1.01% "});
  }
  {
    OrderTagRecord t = conditional(0, plain("99", "100", "101"));
    t.show_volume = true;
    t.show_percent = true;
    t.volume = d("0.45");
    cases.push_back({"stop loss with both parts", t, " 0.4|1.01%|SL "});
    t.volume = std::nullopt;
    t.kind = 2;
    cases.push_back({"no volume", t, " —|1.01%|TR "});
    OrderTagRecord bare = conditional(0, plain("99", "100", "101"));
    cases.push_back({"code only", bare, " SL "});
    OrderTagRecord on_bound = conditional(4, plain("100", "100", "101"));
    on_bound.show_percent = true;
    cases.push_back({"percent zero in a conditional tag", on_bound, " 0.00%|LS "});
    OrderTagRecord no_mode = plain("99", "100", "101");
    no_mode.kind = 1;
    cases.push_back({"a kind without a mode is plain", no_mode, " 1.01% "});
  }
  for (const Case& c : cases) EXPECT_EQ(order_tag_label(c.tag), c.want) << c.name;
}

TEST(OrderTagLabel, BoxAtTheRightEndNeverNarrowerThanTall) {
  TextLayoutFn old =
      set_text_layout([](std::string_view text, const TextFont&, float size, float lh) {
        return TextSize{static_cast<float>(text.size()) * 2.0f, size * lh};
      });
  const geometry::Rect row{10, 20, 300, 18};
  OrderTagRecord t = conditional(0, plain("99", "100", "101"));  // " SL ": 4 chars, 8 wide
  auto box = order_tag_box(t, true, row, 12);
  ASSERT_TRUE(box);
  EXPECT_FLOAT_EQ(box->width, 12 * 1.3f);  // the height wins
  EXPECT_FLOAT_EQ(box->x, 310 - 12 * 1.3f);
  EXPECT_EQ(box->y, 20);
  EXPECT_EQ(box->height, 18);
  t.show_percent = true;
  t.show_volume = true;
  t.volume = d("1");
  box = order_tag_box(t, true, row, 12);  // " 1|1.01%|SL " 12 chars, 24 wide
  ASSERT_TRUE(box);
  EXPECT_FLOAT_EQ(box->width, 24);
  EXPECT_EQ(order_tag_box(t, false, row, 12), std::nullopt);
  EXPECT_EQ(order_tag_box(t, true, std::nullopt, 12), std::nullopt);
  EXPECT_EQ(order_tag_box(plain("99", "100", "101"), true, row, 12), std::nullopt);
  set_text_layout(std::move(old));
}

}  // namespace
}  // namespace vantrell::gui::widget

#pragma once
// The order block pane's form as data: labels in the user's language, which inputs are
// marked invalid, whether they take edits, and the start/stop button's text, style and
// enabling. The sync and volume tests belong to the order block's job and are passed in.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "base/decimal/decimal.h"
#include "src/gui/panes/order_block_state.h"
#include "src/gui/panes/pane.h"

namespace vantrell::gui::panes {

using ValueTest = std::function<bool(const ValueText&)>;

// The distance parses (one value or a pair) and a pair is not reversed.
bool distance_ok(const ValueText& distance);
// Empty, or a decimal that is not negative.
bool threshold_ok(std::string_view threshold);
bool value_text_empty(const ValueText& value);

// One positive decimal, or a pair of positive decimals in order: the sync and volume test the
// body uses until the order block's job supplies its own.
bool positive_value_ok(const ValueText& value);

enum class ButtonKind : std::uint8_t { Primary, Danger };

struct OrderBlockForm {
  std::string_view distance_label;
  std::string_view threshold_label;
  std::string_view sync_label;
  std::string_view volume_label;
  bool distance_invalid = false;
  bool threshold_invalid = false;
  bool sync_invalid = false;
  bool volume_invalid = false;
  bool inputs_editable = true;
  std::string unit;  // "COIN" or the quote asset
  std::string_view button_text;
  ButtonKind button_kind = ButtonKind::Primary;
  bool button_enabled = false;
};

inline constexpr std::string_view kCoinUnit = "COIN";

OrderBlockForm order_block_form(const OrderBlockState& state, Language language,
                                const ValueTest& sync_ok, const ValueTest& volume_ok);

}  // namespace vantrell::gui::panes

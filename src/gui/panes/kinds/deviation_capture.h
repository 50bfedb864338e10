#pragma once
// The order block (deviation capture) pane: its state (the exchange, the job's exchanges and
// the form's values), its messages, and its form as data: labels in the user's language,
// which inputs are marked invalid, whether they take edits, and the start/stop button's
// text, style and enabling. The sync and volume tests belong to the order block's job and
// are passed in. Light header: no ImGui; the view is drawn in deviation_capture.cpp.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "base/decimal/decimal.h"
#include "src/gui/panes/vocabulary.h"

namespace vantrell::gui::panes {

// The form's values as the body reads them.
struct OrderBlockState {
  bool loaded = false;
  ValueText distance = std::string();
  std::string threshold;
  ValueText sync_period = std::string();
  ValueText volume = std::string();
  bool unit_is_coin = true;
  std::string quote;
  bool buy_side = false;
  bool sell_side = false;
  bool job_running = false;
};

struct DeviationCaptureContent {
  ExchangeName exchange = ExchangeName::Binance;
  OrderBlockState form;
  std::vector<ExchangeName> exchange_set;  // the exchanges the job trades on
};

// The order block's own messages.
namespace order_block_message {
struct ChooseExchange {
  ExchangeName exchange;
  friend bool operator==(const ChooseExchange&, const ChooseExchange&) = default;
};
struct DistanceEdited {
  ValueText value;
  friend bool operator==(const DistanceEdited&, const DistanceEdited&) = default;
};
struct ThresholdEdited {
  std::string value;
  friend bool operator==(const ThresholdEdited&, const ThresholdEdited&) = default;
};
struct SyncEdited {
  ValueText value;
  friend bool operator==(const SyncEdited&, const SyncEdited&) = default;
};
struct VolumeEdited {
  ValueText value;
  friend bool operator==(const VolumeEdited&, const VolumeEdited&) = default;
};
struct UnitChosen {
  std::string unit;  // "COIN" or the quote asset
  friend bool operator==(const UnitChosen&, const UnitChosen&) = default;
};
struct BuySide {
  bool on;
  friend bool operator==(const BuySide&, const BuySide&) = default;
};
struct SellSide {
  bool on;
  friend bool operator==(const SellSide&, const SellSide&) = default;
};
struct Start {
  friend bool operator==(const Start&, const Start&) = default;
};
struct Stop {
  friend bool operator==(const Stop&, const Stop&) = default;
};
}  // namespace order_block_message
using OrderBlockMessage =
    std::variant<order_block_message::ChooseExchange, order_block_message::DistanceEdited,
                 order_block_message::ThresholdEdited, order_block_message::SyncEdited,
                 order_block_message::VolumeEdited, order_block_message::UnitChosen,
                 order_block_message::BuySide, order_block_message::SellSide,
                 order_block_message::Start, order_block_message::Stop>;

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

// The body: the row of the linked exchanges' buttons, then, once the form is loaded, a rule,
// the distance, threshold, sync and volume rows, the unit, the buy and sell switches and the
// start/stop button.
void draw_deviation_capture_body(const DeviationCaptureContent& content, const BodyView& view);

}  // namespace vantrell::gui::panes

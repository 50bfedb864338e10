#include "src/gui/panes/kinds/deviation_capture.h"

namespace vantrell::gui::panes {

namespace {

std::optional<Decimal> parse(std::string_view text) {
  auto v = Decimal::from_str(text);
  if (!v) return std::nullopt;
  return *v;
}

}  // namespace

bool value_text_empty(const ValueText& value) {
  if (const auto* one = std::get_if<std::string>(&value)) return one->empty();
  const auto& pair = std::get<std::pair<std::string, std::string>>(value);
  return pair.first.empty() && pair.second.empty();
}

bool distance_ok(const ValueText& distance) {
  if (const auto* one = std::get_if<std::string>(&distance)) return parse(*one).has_value();
  const auto& pair = std::get<std::pair<std::string, std::string>>(distance);
  const auto from = parse(pair.first);
  const auto to = parse(pair.second);
  return from && to && !(*from > *to);
}

bool positive_value_ok(const ValueText& value) {
  const auto positive = [](std::string_view t) {
    const auto v = parse(t);
    return v && v->is_positive();
  };
  if (const auto* one = std::get_if<std::string>(&value)) return positive(*one);
  const auto& pair = std::get<std::pair<std::string, std::string>>(value);
  return positive(pair.first) && positive(pair.second) &&
         !(*parse(pair.first) > *parse(pair.second));
}

bool threshold_ok(std::string_view threshold) {
  if (threshold.empty()) return true;
  const auto v = parse(threshold);
  return v && !v->is_negative();
}

OrderBlockForm order_block_form(const OrderBlockState& s, Language language,
                                const ValueTest& sync_ok, const ValueTest& volume_ok) {
  const bool en = language == Language::English;
  OrderBlockForm f;
  f.distance_label = en ? "Distance:" : "Отступ:";
  f.threshold_label = en ? "Threshold:" : "Порог:";
  f.sync_label = en ? "Sync:" : "Синхр.:";
  f.volume_label = en ? "Volume:" : "Объём:";
  const bool distance = distance_ok(s.distance);
  const bool threshold = threshold_ok(s.threshold);
  const bool sync = sync_ok(s.sync_period);
  const bool volume = volume_ok(s.volume);
  f.distance_invalid = !value_text_empty(s.distance) && !distance;
  f.threshold_invalid = !threshold;
  f.sync_invalid = !sync;
  f.volume_invalid = !volume;
  f.inputs_editable = !s.job_running;
  f.unit = s.unit_is_coin ? std::string(kCoinUnit) : s.quote;
  if (s.job_running) {
    f.button_text = en ? "Stop" : "Стоп";
    f.button_kind = ButtonKind::Danger;
  } else {
    f.button_text = en ? "Start" : "Старт";
    f.button_kind = ButtonKind::Primary;
  }
  f.button_enabled = distance && threshold && sync && volume && (s.buy_side || s.sell_side);
  return f;
}

}  // namespace vantrell::gui::panes

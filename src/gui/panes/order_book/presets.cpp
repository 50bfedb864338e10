#include "src/gui/panes/order_book/presets.h"

namespace vantrell::gui::panes::order_book {

std::optional<Decimal> PresetLabels::active_value() const {
  if (active >= labels.size()) return std::nullopt;
  const PresetLabel& l = labels[active];
  if (l.is_range()) return std::nullopt;
  auto v = Decimal::parse(l.first);
  if (!v) return std::nullopt;
  return *v;
}

PresetLabel format_preset_label(const ValueOrRange& preset) {
  PresetLabel l;
  l.first = preset.start.to_string();
  if (preset.end) l.second = preset.end->to_string();
  return l;
}

std::vector<PresetLabel> repeat_preset_label(const PresetLabel& label, std::size_t n) {
  return std::vector<PresetLabel>(n, label);
}

PresetLabels build_preset_labels(const core::storage::settings::order_book::OrderBook& settings,
                                 core::market::ExchangeName exchange) {
  const auto& volumes = settings.volume_presets;
  PresetLabels out;
  out.labels = repeat_preset_label(PresetLabel::single("1"), volumes.presets);
  const auto it = volumes.quote.exchanges.find(exchange);
  const auto& source = it != volumes.quote.exchanges.end() ? it->second : volumes.quote.default_;
  for (std::size_t i = 0; i < out.labels.size() && i < source.size(); ++i) {
    out.labels[i] = format_preset_label(source[i]);
  }
  return out;
}

}  // namespace vantrell::gui::panes::order_book

#include "src/gui/panes/link_picker.h"

namespace vantrell::gui::panes {

using storage::theme::StyleKey;

std::unordered_map<std::string, SymbolPair> link_group_map(const PaneList& panes) {
  std::unordered_map<std::string, SymbolPair> map;
  for (const PaneRecord* p : panes) {
    if (!p || !p->link) continue;
    if (auto instrument = linked_instrument(*p)) map.insert_or_assign(*p->link, *instrument);
  }
  return map;
}

LinkPicker link_picker(const PaneRecord& pane, const PaneList& all_panes,
                       const LinksSettings& links) {
  const auto groups = link_group_map(all_panes);
  LinkPicker picker;
  if (pane.link) picker.entries.push_back(LinkEntry{"clear", std::nullopt, std::nullopt, {}});
  bool any_instrument = false;
  for (std::uint32_t n = 1; n <= links.count; ++n) {
    LinkEntry e;
    e.label = std::to_string(n);
    e.link = e.label;
    if (auto it = groups.find(e.label); it != groups.end()) {
      e.instrument = it->second;
      any_instrument = true;
      if (links.show_linked) {
        e.instrument_text =
            links.show_linked_quote ? it->second.base + "/" + it->second.quote : it->second.base;
      } else {
        e.instrument_text = std::string();
      }
    }
    picker.entries.push_back(std::move(e));
  }
  picker.label_width = any_instrument && links.show_linked ? 30.0f : 50.0f;
  return picker;
}

widget::BoxStyle pane_frame_style(const PaneRecord& pane,
                                  const storage::theme::ThemeStyles& theme) {
  widget::BoxStyle style;
  style.background = theme[StyleKey::PaneBackground];
  style.border = widget::Border{storage::theme::Color{0, 0, 0, 0}, 0, 5};
  if (auto* c = std::get_if<RecurringOrdersContent>(&pane.content); c && c->loaded && c->job_side) {
    style.border.color = *c->job_side == Side::Buy ? theme.palette.long_ : theme.palette.short_;
    style.border.width = 5;
  } else if (pane.focused) {
    style.border.color = theme[StyleKey::PaneShadow];
    style.border.width = 2;
  }
  return style;
}

}  // namespace vantrell::gui::panes

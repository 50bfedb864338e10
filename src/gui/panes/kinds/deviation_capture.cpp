#include "src/gui/panes/kinds/deviation_capture.h"

#include <algorithm>

#include "src/gui/panes/helpers.h"
#include "src/gui/panes/view_kit.h"

namespace vantrell::gui::panes {

namespace {

void emit_block(std::vector<PaneMessage>& out, OrderBlockMessage m) {
  out.push_back(pane_message::Content{content_message::DeviationCapture{std::move(m)}});
}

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

void draw_deviation_capture_body(const DeviationCaptureContent& c, const BodyView& view) {
  const PaneRecord& pane = view.pane;
  const PaneList& all_panes = view.all_panes;
  const Box area = to_box(view.area);
  DrawContext& ctx = view.ctx;
  const bool interactive = view.interactive;
  std::vector<PaneMessage>& out = view.out;
  using namespace order_block_message;
  const float s = ctx.scale;
  const auto& t = ctx.theme;
  const std::vector<ExchangeName> linked = linked_exchanges(all_panes, pane, ctx.connections);
  ImGui::SetCursorScreenPos(ImVec2(area.min.x + 2 * s, area.min.y + 2 * s));
  ImGui::PushStyleVar(ImGuiStyleVar_ScrollbarSize, 4 * s);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(2 * s, 2 * s));
  ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(5 * s, 10 * s));
  ImGui::PushStyleColor(ImGuiCol_ChildBg, ImVec4(0, 0, 0, 0));
  ImGui::BeginChild("order-block", ImVec2(area.width() - 4 * s, area.height() - 4 * s), false,
                    ImGuiWindowFlags_AlwaysUseWindowPadding |
                        (interactive ? ImGuiWindowFlags_None : ImGuiWindowFlags_NoInputs));
  ImDrawList* draw = ImGui::GetWindowDrawList();
  // The exchange row.
  for (std::size_t i = 0; i < linked.size(); ++i) {
    const ExchangeName e = linked[i];
    if (i > 0) ImGui::SameLine(0, 4 * s);
    const ImVec2 min = ImGui::GetCursorScreenPos();
    const ImVec2 size(34 * s, 24 * s);
    ImGui::PushID(static_cast<int>(e));
    if (ImGui::InvisibleButton("exchange", size)) emit_block(out, ChooseExchange{e});
    ImGui::PopID();
    const bool chosen =
        std::find(c.exchange_set.begin(), c.exchange_set.end(), e) != c.exchange_set.end();
    const Color& border = chosen ? t.palette.accent : t.palette.danger;
    draw->AddRect(min, ImVec2(min.x + size.x, min.y + size.y), col(border), 4 * s, 0, 1.5f * s);
    const std::string name(core::market::to_string(e).substr(0, 3));
    widget::ScopedFont font(ctx.fonts, widget::FontKey{.size = 11});
    const ImVec2 ts = ImGui::CalcTextSize(name.c_str());
    draw->AddText(ImVec2(min.x + (size.x - ts.x) * 0.5f, min.y + (size.y - ts.y) * 0.5f),
                  col(t.palette.text_primary), name.c_str());
  }
  if (c.form.loaded) {
    const ImVec2 rule = ImGui::GetCursorScreenPos();
    draw->AddRectFilled(
        rule, ImVec2(rule.x + ImGui::GetContentRegionAvail().x, rule.y + std::max(1.0f, s)),
        col(t.palette.border));
    ImGui::Dummy(ImVec2(1, std::max(1.0f, s)));
    const OrderBlockForm form =
        order_block_form(c.form, ctx.language, positive_value_ok, positive_value_ok);
    const float width = std::min(ImGui::GetContentRegionAvail().x, 420 * s);
    const auto row = [&](const char* id, std::string_view label, const ValueText& value,
                         std::optional<std::string> suffix, bool invalid, float row_width) {
      return draw_input_row(InputRowView{.id = id,
                                         .value = value,
                                         .label = std::string(label),
                                         .label_width = 80,
                                         .suffix = std::move(suffix),
                                         .suffix_width = 14,
                                         .editable = form.inputs_editable,
                                         .invalid = invalid},
                            row_width, ctx);
    };
    if (auto r = row("distance", form.distance_label, c.form.distance, "%", form.distance_invalid,
                     width);
        r.edited) {
      emit_block(out, DistanceEdited{*r.edited});
    }
    if (auto r = row("threshold", form.threshold_label, ValueText{c.form.threshold}, "%",
                     form.threshold_invalid, (80 + 80 + 14 + 10) * s);
        r.edited) {
      emit_block(out, ThresholdEdited{std::get<std::string>(*r.edited)});
    }
    if (auto r = row("sync", form.sync_label, c.form.sync_period, "s", form.sync_invalid, width);
        r.edited) {
      emit_block(out, SyncEdited{*r.edited});
    }
    if (auto r = row("volume", form.volume_label, c.form.volume, std::nullopt, form.volume_invalid,
                     width - 85 * s);
        r.edited) {
      emit_block(out, VolumeEdited{*r.edited});
    }
    ImGui::SameLine(0, 5 * s);
    ImGui::SetNextItemWidth(80 * s);
    const std::string units[2] = {std::string(kCoinUnit), c.form.quote};
    // The unit list as a field like its neighbours: the arrow sits inside it, on the field's
    // own background, and the field is as tall as the inputs.
    const Color& field = t[StyleKey::PickListPrimaryContainerBackground];
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(5 * s, 5 * s));
    ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, std::max(1.0f, s));
    ImGui::PushStyleColor(ImGuiCol_FrameBg, v4(field));
    ImGui::PushStyleColor(ImGuiCol_FrameBgHovered, v4(field));
    ImGui::PushStyleColor(ImGuiCol_Button, v4(field));
    ImGui::PushStyleColor(ImGuiCol_ButtonHovered, v4(field));
    ImGui::PushStyleColor(ImGuiCol_Border, v4(t[StyleKey::PickListPrimaryContainerBorder]));
    ImGui::PushStyleColor(ImGuiCol_Text, v4(t[StyleKey::PickListPrimaryContainerText]));
    ImGui::PushStyleColor(ImGuiCol_PopupBg, v4(t[StyleKey::PickListPrimaryMenuBackground]));
    const bool open = ImGui::BeginCombo("##unit", form.unit.c_str());
    ImGui::PopStyleColor(7);
    ImGui::PopStyleVar(2);
    if (open) {
      for (const std::string& u : units) {
        if (ImGui::Selectable(u.c_str(), u == form.unit) && form.inputs_editable) {
          emit_block(out, UnitChosen{u});
        }
      }
      ImGui::EndCombo();
    }
    const auto side = [&](const char* label, bool value, const Color& color) {
      // On the checkbox's middle, for both labels of the line.
      ImGui::AlignTextToFramePadding();
      ImGui::TextColored(v4(t.palette.text_muted), "%s", label);
      ImGui::SameLine(0, 5 * s);
      ImGui::PushStyleColor(ImGuiCol_CheckMark, v4(color));
      ImGui::PushStyleColor(ImGuiCol_Border, v4(color));
      ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, std::max(1.0f, s));
      bool v = value;
      const bool changed = ImGui::Checkbox((std::string("##") + label).c_str(), &v);
      ImGui::PopStyleVar();
      ImGui::PopStyleColor(2);
      return changed ? std::optional<bool>(v) : std::nullopt;
    };
    if (auto v = side("Buy:", c.form.buy_side, t.palette.long_)) emit_block(out, BuySide{*v});
    ImGui::SameLine(0, 20 * s);
    if (auto v = side("Sell:", c.form.sell_side, t.palette.short_)) emit_block(out, SellSide{*v});
    const std::string button(form.button_text);
    if (styled_button(button.c_str(), form.button_kind == ButtonKind::Primary, form.button_enabled,
                      ctx)) {
      if (c.form.job_running) {
        emit_block(out, Stop{});
      } else {
        emit_block(out, Start{});
      }
    }
  }
  ImGui::EndChild();
  ImGui::PopStyleColor();
  ImGui::PopStyleVar(3);
}

}  // namespace vantrell::gui::panes

#include "src/storage/theme/legacy.h"

namespace vantrell::storage::theme::legacy {

// Fields are required unless declared defaulted here; a defaulted field keeps the value
// its struct initialises it with (transparent when none is given).

void serde_record(serde::RecordBuilder<General>& r) {
  r.name("General");
  r.field(&General::smart_secondary).defaulted();
}
void serde_record(serde::RecordBuilder<Text>& r) {
  r.name("Text");
}
void serde_record(serde::RecordBuilder<Button>& r) {
  r.name("Button");
  r.field(&Button::background).defaulted();
  r.field(&Button::border).defaulted();
  r.field(&Button::disabled_background).defaulted();
}
void serde_record(serde::RecordBuilder<Buttons>& r) {
  r.name("Buttons");
}
void serde_record(serde::RecordBuilder<IconButton>& r) {
  r.name("IconButton");
  r.field(&IconButton::background).defaulted();
  r.field(&IconButton::border).defaulted();
}
void serde_record(serde::RecordBuilder<TextInput>& r) {
  r.name("TextInput");
  r.field(&TextInput::background).defaulted();
}
void serde_record(serde::RecordBuilder<Checkbox>& r) {
  r.name("Checkbox");
  r.field(&Checkbox::background).defaulted();
}
void serde_record(serde::RecordBuilder<Toggler>& r) {
  r.name("Toggler");
}
void serde_record(serde::RecordBuilder<PickListContainer>& r) {
  r.name("PickListContainer");
}
void serde_record(serde::RecordBuilder<PickListMenu>& r) {
  r.name("PickListMenu");
}
void serde_record(serde::RecordBuilder<PickListStyle>& r) {
  r.name("PickListStyle");
}
void serde_record(serde::RecordBuilder<PickList>& r) {
  r.name("PickList");
}
void serde_record(serde::RecordBuilder<Scrollable>& r) {
  r.name("Scrollable");
}
void serde_record(serde::RecordBuilder<Modal>& r) {
  r.name("Modal");
}
void serde_record(serde::RecordBuilder<ContextMenu>& r) {
  r.name("ContextMenu");
}
void serde_record(serde::RecordBuilder<PaneGrid>& r) {
  r.name("PaneGrid");
}
void serde_record(serde::RecordBuilder<Welcome>& r) {
  r.name("Welcome");
}
void serde_record(serde::RecordBuilder<Connection>& r) {
  r.name("Connection");
}
void serde_record(serde::RecordBuilder<HeaderTab>& r) {
  r.name("HeaderTab");
}
void serde_record(serde::RecordBuilder<Header>& r) {
  r.name("Header");
  r.field(&Header::tab).defaulted();
  r.field(&Header::clock).defaulted();
}
void serde_record(serde::RecordBuilder<Loading>& r) {
  r.name("Loading");
  r.field(&Loading::background).defaulted();
  r.field(&Loading::track_color).defaulted();
}
void serde_record(serde::RecordBuilder<Trades>& r) {
  r.name("Trades");
  r.field(&Trades::text).defaulted();
  r.field(&Trades::line).defaulted();
}
void serde_record(serde::RecordBuilder<Cluster>& r) {
  r.name("Cluster");
  r.field(&Cluster::text).defaulted();
}
void serde_record(serde::RecordBuilder<OrderBook>& r) {
  r.name("OrderBook");
  r.field(&OrderBook::empty_price_text).defaulted();
  r.field(&OrderBook::user_order_stop_loss).defaulted();
  r.field(&OrderBook::user_order_take_profit).defaulted();
  r.field(&OrderBook::user_order_trailing).defaulted();
  r.field(&OrderBook::level).defaulted();
  r.field(&OrderBook::signal_level).defaulted();
  r.field(&OrderBook::smart_level).defaulted();
  r.field(&OrderBook::sml_level).defaulted();
  r.field(&OrderBook::grid_intermediate).defaulted();
  r.field(&OrderBook::grid_main).defaulted();
  r.field(&OrderBook::large_volume_1).defaulted();
  r.field(&OrderBook::large_volume_2).defaulted();
  r.field(&OrderBook::cluster).defaulted();
}
void serde_record(serde::RecordBuilder<Chart>& r) {
  r.name("Chart");
}
void serde_record(serde::RecordBuilder<Tables>& r) {
  r.name("Tables");
}
void serde_record(serde::RecordBuilder<Pane>& r) {
  r.name("Pane");
  r.field(&Pane::shadow).defaulted();
}
void serde_record(serde::RecordBuilder<Settings>& r) {
  r.name("Settings");
}
void serde_record(serde::RecordBuilder<Toast>& r) {
  r.name("Toast");
  r.field(&Toast::background).defaulted();
}
void serde_record(serde::RecordBuilder<LegacyTheme>& r) {
  r.name("LegacyTheme");
}

}  // namespace vantrell::storage::theme::legacy

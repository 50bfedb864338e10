#pragma once
// The legacy theme form: seventeen sections of widget colours, the way themes were stored
// before the palette. Only read (theme files, built-in texts and settings bundles written
// back then); a theme read in this form is converted to a palette and overrides
// (document.h) and written in the current form from then on.
//
// Every section is a record of colours and nested records, read by the common record rules
// (a mapping by name or by position, or a sequence in declared order; unknown keys skipped,
// a repeated key refused, a missing field takes its default or fails). The names are those
// of the stored form and live in this namespace of their own: they are not the settings or
// GUI records that share them.
#include <boost/describe/class.hpp>

#include "base/serde/record.h"
#include "src/storage/theme/theme_styles.h"
#include "src/storage/theme/color.h"

namespace vantrell::storage::theme::legacy {

struct General {
  Color background;
  Color modal_background;
  Color hover_effect;
  Color border;
  Color positive;
  Color negative;
  Color smart_secondary{0.9f, 0.75f, 0.2f, 1.0f};
};
BOOST_DESCRIBE_STRUCT(General, (),
                      (background, modal_background, hover_effect, border, positive, negative,
                       smart_secondary))

struct Text {
  Color primary;
  Color muted;
  Color secondary;
  Color tertiary;
  Color success;
  Color error;
};
BOOST_DESCRIBE_STRUCT(Text, (), (primary, muted, secondary, tertiary, success, error))

struct Button {
  Color background;
  Color text;
  Color border;
  Color hovered_background;
  Color hovered_text;
  Color disabled_background;
  Color disabled_text;
};
BOOST_DESCRIBE_STRUCT(Button, (),
                      (background, text, border, hovered_background, hovered_text,
                       disabled_background, disabled_text))

struct Buttons {
  Button primary;
  Button secondary;
};
BOOST_DESCRIBE_STRUCT(Buttons, (), (primary, secondary))

struct IconButton {
  Color background;
  Color body;
  Color hover_background;
  Color hover_body;
  Color border;
};
BOOST_DESCRIBE_STRUCT(IconButton, (), (background, body, hover_background, hover_body, border))

struct TextInput {
  Color background;
  Color border;
  Color error;
};
BOOST_DESCRIBE_STRUCT(TextInput, (), (background, border, error))

struct Checkbox {
  Color background;
  Color hovered;
  Color icon;
  Color border;
  Color text;
};
BOOST_DESCRIBE_STRUCT(Checkbox, (), (background, hovered, icon, border, text))

struct Toggler {
  Color background_on;
};
BOOST_DESCRIBE_STRUCT(Toggler, (), (background_on))

struct PickListContainer {
  Color text;
  Color default_text;
  Color placeholder;
  Color handle;
  Color background;
  Color border;
};
BOOST_DESCRIBE_STRUCT(PickListContainer, (),
                      (text, default_text, placeholder, handle, background, border))

struct PickListMenu {
  Color background;
  Color border;
  Color text;
  Color selected_text;
  Color selected_background;
};
BOOST_DESCRIBE_STRUCT(PickListMenu, (),
                      (background, border, text, selected_text, selected_background))

struct PickListStyle {
  PickListContainer container;
  PickListMenu menu;
};
BOOST_DESCRIBE_STRUCT(PickListStyle, (), (container, menu))

struct PickList {
  PickListStyle primary;
  PickListStyle secondary;
};
BOOST_DESCRIBE_STRUCT(PickList, (), (primary, secondary))

struct Scrollable {
  Color hovered_scrollbar;
  Color dragged_scrollbar;
};
BOOST_DESCRIBE_STRUCT(Scrollable, (), (hovered_scrollbar, dragged_scrollbar))

struct Modal {
  Color background;
  Color border;
};
BOOST_DESCRIBE_STRUCT(Modal, (), (background, border))

struct ContextMenu {
  Color background;
  Color hovered_background;
  Color text;
};
BOOST_DESCRIBE_STRUCT(ContextMenu, (), (background, hovered_background, text))

struct PaneGrid {
  Color hovered_region_background;
  Color hovered_region_border;
  Color picked_split;
  Color hovered_split;
};
BOOST_DESCRIBE_STRUCT(PaneGrid, (),
                      (hovered_region_background, hovered_region_border, picked_split,
                       hovered_split))

struct Welcome {
  Color background;
};
BOOST_DESCRIBE_STRUCT(Welcome, (), (background))

struct Connection {
  Color connected;
  Color disconnected;
  Color no_connection;
};
BOOST_DESCRIBE_STRUCT(Connection, (), (connected, disconnected, no_connection))

struct HeaderTab {
  Color active_background;
  Color focused_background;
};
BOOST_DESCRIBE_STRUCT(HeaderTab, (), (active_background, focused_background))

struct Header {
  Color background;
  Connection connection;
  IconButton icon_locked;
  HeaderTab tab{rgba8(57, 87, 112), rgba8(32, 32, 32)};
  Color clock = rgba8(176, 176, 176);
};
BOOST_DESCRIBE_STRUCT(Header, (), (background, connection, icon_locked, tab, clock))

struct Loading {
  Color background;
  Color track_color;
  Color bar_color;
};
BOOST_DESCRIBE_STRUCT(Loading, (), (background, track_color, bar_color))

struct Trades {
  Color buy;
  Color buy_border;
  Color sell;
  Color sell_border;
  Color text = kBlack;
  Color line{0.5f, 0.5f, 0.5f, 1.0f};
};
BOOST_DESCRIBE_STRUCT(Trades, (), (buy, buy_border, sell, sell_border, text, line))

struct Cluster {
  Color buy;
  Color buy_border;
  Color sell;
  Color sell_border;
  Color text = kWhite;
};
BOOST_DESCRIBE_STRUCT(Cluster, (), (buy, buy_border, sell, sell_border, text))

// The order-book pane's position colours (record "Position"), shared with core's records.
using Position = theme::PositionStyle;

struct OrderBook {
  Color empty_order;
  Color empty_price_text = kBlack;
  Color user_order_buy;
  Color user_order_sell;
  Color user_order_stop_loss{0.85f, 0.2f, 0.2f, 1.0f};
  Color user_order_take_profit{0.2f, 0.75f, 0.4f, 1.0f};
  Color user_order_trailing{0.85f, 0.65f, 0.1f, 1.0f};
  Color bid;
  Color ask;
  Color best_bid;
  Color best_ask;
  Color volumes_bid;
  Color volumes_ask;
  Color positive_pnl;
  Color negative_pnl;
  Color roulette;
  Color futures_label;
  Color spot_label;
  Color hover;
  Color hotkey;
  Color level{0.3f, 0.55f, 0.85f, 1.0f};
  Color signal_level{0.85f, 0.55f, 0.1f, 1.0f};
  Color smart_level{0.55f, 0.45f, 0.85f, 1.0f};
  Color sml_level{176.0f / 255.0f, 106.0f / 255.0f, 1.0f, 1.0f};
  Color grid_intermediate{0.5f, 0.5f, 0.5f, 0.18f};
  Color grid_main{0.6f, 0.6f, 0.6f, 0.35f};
  Color large_volume_1{0.55f, 0.45f, 0.2f, 1.0f};
  Color large_volume_2{0.85f, 0.4f, 0.1f, 1.0f};
  Trades trades;
  Cluster cluster{rgba8(92, 156, 92), rgba8(123, 192, 119), rgba8(194, 80, 85),
                  rgba8(226, 117, 117), kWhite};
  Position position;
};
BOOST_DESCRIBE_STRUCT(OrderBook, (),
                      (empty_order, empty_price_text, user_order_buy, user_order_sell,
                       user_order_stop_loss, user_order_take_profit, user_order_trailing, bid, ask,
                       best_bid, best_ask, volumes_bid, volumes_ask, positive_pnl, negative_pnl,
                       roulette, futures_label, spot_label, hover, hotkey, level, signal_level,
                       smart_level, sml_level, grid_intermediate, grid_main, large_volume_1,
                       large_volume_2, trades, cluster, position))

// The chart's indicator colours, shared with core's records.
using theme::ChartIndicators;
using theme::ChartIndicatorVolume;

struct Chart {
  Color axis;
  Color positive;
  Color negative;
  Color text;
  Color highlight_text;
  Color price_label_text;
  Color crosshair_line;
  Color crosshair_text;
  Color crosshair_background;
  ChartIndicators indicators;
};
BOOST_DESCRIBE_STRUCT(Chart, (),
                      (axis, positive, negative, text, highlight_text, price_label_text,
                       crosshair_line, crosshair_text, crosshair_background, indicators))

struct Tables {
  Color positive;
  Color negative;
  Color neutral;
  Color header;
  Color border;
  Color highlight;
};
BOOST_DESCRIBE_STRUCT(Tables, (), (positive, negative, neutral, header, border, highlight))

struct Pane {
  Color background;
  Color shadow;
  Color not_found_state;
  Loading loading_state;
  OrderBook order_book;
  Chart chart;
  Tables tables;
};
BOOST_DESCRIBE_STRUCT(Pane, (),
                      (background, shadow, not_found_state, loading_state, order_book, chart,
                       tables))

struct Settings {
  Color background;
};
BOOST_DESCRIBE_STRUCT(Settings, (), (background))

struct Toast {
  Color background;
  Color error;
};
BOOST_DESCRIBE_STRUCT(Toast, (), (background, error))

struct LegacyTheme {
  General general;
  Text text;
  Buttons buttons;
  IconButton icon_button;
  TextInput text_input;
  Checkbox checkbox;
  Toggler toggler;
  PickList pick_list;
  Scrollable scrollable;
  Modal modal;
  ContextMenu context_menu;
  PaneGrid pane_grid;
  Welcome welcome;
  Header header;
  Pane pane;
  Settings settings;
  Toast toast;
};
BOOST_DESCRIBE_STRUCT(LegacyTheme, (),
                      (general, text, buttons, icon_button, text_input, checkbox, toggler,
                       pick_list, scrollable, modal, context_menu, pane_grid, welcome, header, pane,
                       settings, toast))

void serde_record(serde::RecordBuilder<General>& r);
void serde_record(serde::RecordBuilder<Text>& r);
void serde_record(serde::RecordBuilder<Button>& r);
void serde_record(serde::RecordBuilder<Buttons>& r);
void serde_record(serde::RecordBuilder<IconButton>& r);
void serde_record(serde::RecordBuilder<TextInput>& r);
void serde_record(serde::RecordBuilder<Checkbox>& r);
void serde_record(serde::RecordBuilder<Toggler>& r);
void serde_record(serde::RecordBuilder<PickListContainer>& r);
void serde_record(serde::RecordBuilder<PickListMenu>& r);
void serde_record(serde::RecordBuilder<PickListStyle>& r);
void serde_record(serde::RecordBuilder<PickList>& r);
void serde_record(serde::RecordBuilder<Scrollable>& r);
void serde_record(serde::RecordBuilder<Modal>& r);
void serde_record(serde::RecordBuilder<ContextMenu>& r);
void serde_record(serde::RecordBuilder<PaneGrid>& r);
void serde_record(serde::RecordBuilder<Welcome>& r);
void serde_record(serde::RecordBuilder<Connection>& r);
void serde_record(serde::RecordBuilder<HeaderTab>& r);
void serde_record(serde::RecordBuilder<Header>& r);
void serde_record(serde::RecordBuilder<Loading>& r);
void serde_record(serde::RecordBuilder<Trades>& r);
void serde_record(serde::RecordBuilder<Cluster>& r);
void serde_record(serde::RecordBuilder<OrderBook>& r);
void serde_record(serde::RecordBuilder<Chart>& r);
void serde_record(serde::RecordBuilder<Tables>& r);
void serde_record(serde::RecordBuilder<Pane>& r);
void serde_record(serde::RecordBuilder<Settings>& r);
void serde_record(serde::RecordBuilder<Toast>& r);
void serde_record(serde::RecordBuilder<LegacyTheme>& r);

}  // namespace vantrell::storage::theme::legacy

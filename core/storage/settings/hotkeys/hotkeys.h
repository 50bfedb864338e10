#pragma once
// The user's key bindings: the hotkey vocabulary (groups, actions, key kinds), one binding
// (`Hotkey`), the record of "config/hotkeys.yaml" (`Hotkeys`, five lists, one per group),
// the built-in bindings and the start-up repair.
//
// Stored forms (one declaration for YAML, RON and MessagePack):
//   YAML         - hotkey_type: !OrderBook BuyMarket     (a group tag on the action name)
//   RON          hotkey_type: OrderBook(BuyMarket)
//   MessagePack  "hotkey_type": {"OrderBook": "BuyMarket"}
// The lists `pane` and `order_book` are read entry by entry: an entry that is not a binding is
// dropped without a message. Reading `order_book` also removes the retired action
// PlaceTakeProfitMarket and appends the built-in binding of every order-book action it lacks.
#include <boost/describe/enum.hpp>

#include <array>
#include <compare>
#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/serde/record.h"
#include "core/records/stored_enums.h"
#include "core/storage/ui_state/modals.h"

namespace vantrell::core::storage::settings::hotkeys {

// Declared with the records that already store them: the pane actions and the key kind
// (core/records), the group enum of the settings dialog's remembered hotkeys page (modals).
using records::KeyType;
using records::PaneHotkey;
using storage::ui_state::HotkeysGroup;

enum class CommonHotkey : std::uint8_t {
  CenterOrderBooks,
  CancelAllAllWindows,
  CloseAllAllWindows,
  CopyTicker,
  PasteTicker,
  EqualizePaneWidths,
};
BOOST_DESCRIBE_ENUM(CommonHotkey, CenterOrderBooks, CancelAllAllWindows, CloseAllAllWindows,
                    CopyTicker, PasteTicker, EqualizePaneWidths)
inline void serde_record(serde::EnumBuilder<CommonHotkey>& e) {
  e.name("CommonHotkey");
}

enum class TabHotkey : std::uint8_t { New, Next, Prev, Rename, Close, ToggleHeader };
BOOST_DESCRIBE_ENUM(TabHotkey, New, Next, Prev, Rename, Close, ToggleHeader)
inline void serde_record(serde::EnumBuilder<TabHotkey>& e) {
  e.name("TabHotkey");
}

enum class OrderBookHotkey : std::uint8_t {
  BuyMarket,
  SellMarket,
  BuyLimitBestBid,
  SellLimitBestAsk,
  BuyLimitBeforeBestBid,
  SellLimitBeforeBestAsk,
  ReversePosition,
  CancelLastOrder,
  CancelAllOpenOrders,
  PlaceClosingPositionOrder,
  ClosePosition,
  PlaceStopLossMarket,
  PlaceStopLimit,
  PlaceStopMarket,
  PlaceTrailingStop,
  CancelAllSlTp,
  Scaling,
  ScaleUp,
  ScaleDown,
  ScaleUp100x,
  ScaleDown100x,
  VolumeFillRegulator,
  ToggleCluster,
  ResetInstrument,
  AddLevel,
  AddSignalLevel,
  ClearLevels,
  ClearLevel,
  ClearSignalLevel,
  PlaceTakeProfitMarket,  // retired: still readable, never kept in the order-book list
  ToggleDynamicRuler,
  ToggleLevel,
  ToggleSignalLevel,
  ToggleSml,
};
BOOST_DESCRIBE_ENUM(OrderBookHotkey, BuyMarket, SellMarket, BuyLimitBestBid, SellLimitBestAsk,
                    BuyLimitBeforeBestBid, SellLimitBeforeBestAsk, ReversePosition, CancelLastOrder,
                    CancelAllOpenOrders, PlaceClosingPositionOrder, ClosePosition,
                    PlaceStopLossMarket, PlaceStopLimit, PlaceStopMarket, PlaceTrailingStop,
                    CancelAllSlTp, Scaling, ScaleUp, ScaleDown, ScaleUp100x, ScaleDown100x,
                    VolumeFillRegulator, ToggleCluster, ResetInstrument, AddLevel, AddSignalLevel,
                    ClearLevels, ClearLevel, ClearSignalLevel, PlaceTakeProfitMarket,
                    ToggleDynamicRuler, ToggleLevel, ToggleSignalLevel, ToggleSml)
inline void serde_record(serde::EnumBuilder<OrderBookHotkey>& e) {
  e.name("OrderBookHotkey");
}

enum class ChartHotkey : std::uint8_t {
  TimeFrame1m,
  TimeFrame5m,
  TimeFrame15m,
  TimeFrame30m,
  TimeFrame1h,
  TimeFrame4h,
  TimeFrame1d,
  TimeFrameNext,
  TimeFramePrev,
  ToggleVolume,
};
BOOST_DESCRIBE_ENUM(ChartHotkey, TimeFrame1m, TimeFrame5m, TimeFrame15m, TimeFrame30m, TimeFrame1h,
                    TimeFrame4h, TimeFrame1d, TimeFrameNext, TimeFramePrev, ToggleVolume)
inline void serde_record(serde::EnumBuilder<ChartHotkey>& e) {
  e.name("ChartHotkey");
}

inline constexpr std::size_t kCommonHotkeyCount = 6;
inline constexpr std::size_t kTabHotkeyCount = 6;
inline constexpr std::size_t kPaneHotkeyCount = 4;
inline constexpr std::size_t kOrderBookHotkeyCount = 34;
inline constexpr std::size_t kChartHotkeyCount = 10;

// One action: the group (the alternative's index, HotkeysGroup order) and an action of that
// group. Ordered by group, then action index.
struct HotkeyType
    : std::variant<CommonHotkey, TabHotkey, PaneHotkey, OrderBookHotkey, ChartHotkey> {
  using variant::variant;

  HotkeysGroup group() const { return static_cast<HotkeysGroup>(index()); }
  std::uint8_t action_index() const {
    return std::visit([](auto a) { return static_cast<std::uint8_t>(a); }, base());
  }

  friend bool operator==(const HotkeyType& a, const HotkeyType& b) {
    return a.index() == b.index() && a.action_index() == b.action_index();
  }
  friend std::strong_ordering operator<=>(const HotkeyType& a, const HotkeyType& b) {
    if (auto c = a.index() <=> b.index(); c != 0) return c;
    return a.action_index() <=> b.action_index();
  }

 private:
  const variant& base() const { return *this; }
};
inline void serde_record(serde::VariantBuilder<HotkeyType>& v) {
  v.name("HotkeyType");
  v.rename(0, "Common")
      .rename(1, "Tab")
      .rename(2, "Pane")
      .rename(3, "OrderBook")
      .rename(4, "Chart");
}

// One binding. An unbound entry has an empty key, key type Physical and every flag false.
struct Hotkey {
  HotkeyType hotkey_type;
  KeyType key_type = KeyType::Physical;
  bool continuous = false;  // in effect while the key is held
  std::string key;          // physical key code ("KeyA") or named key ("Space"); "" unbound
  bool ctrl = false;
  bool shift = false;
  bool alt = false;

  friend bool operator==(const Hotkey&, const Hotkey&) = default;
};
BOOST_DESCRIBE_STRUCT(Hotkey, (), (hotkey_type, key_type, continuous, key, ctrl, shift, alt))

// `hotkey_type` is read as the HotkeyType enum; it is written as that enum too, except in
// YAML, whose generic writer has no form for an enum case carrying an enum: there the group
// is a tag on the action's name ("!OrderBook BuyMarket").
class HotkeyTypeCodec final : public serde::TypedCodec<HotkeyType> {
 public:
  serde::Status read_typed(serde::Deserializer& de, const serde::Token& first,
                           HotkeyType& out) const override;
  void write_typed(serde::Serializer& s, const HotkeyType& value) const override;
};

}  // namespace vantrell::core::storage::settings::hotkeys

namespace vantrell::serde {
// Read with HotkeyType's own descriptor as its shape, so that the text formats see the enum.
template <>
const TypeDesc&
codec_desc<core::storage::settings::hotkeys::HotkeyTypeCodec, core::storage::settings::hotkeys::HotkeyType>();
}  // namespace vantrell::serde

namespace vantrell::core::storage::settings::hotkeys {

inline void serde_record(serde::RecordBuilder<Hotkey>& r) {
  r.name("Hotkey");
  r.field(&Hotkey::hotkey_type).codec<HotkeyTypeCodec>();
}

using HotkeyList = std::vector<Hotkey>;

// The version of the built-in bindings; stored bindings of version 2 or less are replaced.
inline constexpr std::uint32_t kHotkeysVersion = 3;

// The 33 order-book actions that have a built-in entry (all but PlaceTakeProfitMarket), in
// the order of the built-in list and of completion.
extern const std::array<OrderBookHotkey, 33> kDefaultOrderBookActions;

// An unbound entry of the action.
Hotkey unbound_hotkey(HotkeyType type);
// The built-in binding of one order-book action (unbound for the actions without a key).
Hotkey default_order_book_hotkey(OrderBookHotkey action);
// The built-in binding of one common action.
Hotkey default_common_hotkey(CommonHotkey action);
// The built-in lists.
HotkeyList default_common_hotkeys();
HotkeyList default_tab_hotkeys();
HotkeyList default_pane_hotkeys();
HotkeyList default_order_book_hotkeys();  // in kDefaultOrderBookActions order
HotkeyList default_chart_hotkeys();       // the ten chart actions in order, unbound

// Reads a list entry by entry, dropping the entries that are not bindings. A value that is
// not a list (nothing after the key reads as an empty list) or malformed input fails.
class LenientHotkeysCodec : public serde::TypedCodec<HotkeyList> {
 public:
  serde::Status read_typed(serde::Deserializer& de, const serde::Token& first,
                           HotkeyList& out) const override;
  void write_typed(serde::Serializer& s, const HotkeyList& value) const override;
};
// The order-book list: read leniently, then repaired (see repair_order_book_hotkeys).
class OrderBookHotkeysCodec final : public LenientHotkeysCodec {
 public:
  serde::Status read_typed(serde::Deserializer& de, const serde::Token& first,
                           HotkeyList& out) const override;
};

// Removes every OrderBook PlaceTakeProfitMarket entry, then appends the built-in entry of each
// action of kDefaultOrderBookActions that no OrderBook entry names. Entries of other groups
// stay where they are and count for nothing.
void repair_order_book_hotkeys(HotkeyList& list);

// The record of "config/hotkeys.yaml". A default-made value holds the built-in bindings.
struct Hotkeys {
  std::uint32_t version = kHotkeysVersion;
  HotkeyList common = default_common_hotkeys();
  HotkeyList tab = default_tab_hotkeys();
  HotkeyList pane = default_pane_hotkeys();
  HotkeyList order_book = default_order_book_hotkeys();
  HotkeyList chart = default_chart_hotkeys();

  friend bool operator==(const Hotkeys&, const Hotkeys&) = default;
};
BOOST_DESCRIBE_STRUCT(Hotkeys, (), (version, common, tab, pane, order_book, chart))

}  // namespace vantrell::core::storage::settings::hotkeys

namespace vantrell::serde {
// The lenient lists read with the list's own descriptor as their shape, so that text formats
// see a sequence (an empty YAML value is an empty list, "~" is not).
template <>
const TypeDesc&
codec_desc<core::storage::settings::hotkeys::LenientHotkeysCodec, core::storage::settings::hotkeys::HotkeyList>();
template <>
const TypeDesc&
codec_desc<core::storage::settings::hotkeys::OrderBookHotkeysCodec, core::storage::settings::hotkeys::HotkeyList>();
}  // namespace vantrell::serde

namespace vantrell::core::storage::settings::hotkeys {

inline void serde_record(serde::RecordBuilder<Hotkeys>& r) {
  r.name("Hotkeys");
  r.field(&Hotkeys::version).defaulted(0u);
  r.field(&Hotkeys::pane).codec<LenientHotkeysCodec>();
  r.field(&Hotkeys::order_book).codec<OrderBookHotkeysCodec>();
  r.field(&Hotkeys::chart).defaulted_with(&default_chart_hotkeys);
}

// The built-in bindings: version 3 and the five built-in lists.
Hotkeys default_hotkeys();

// The start-up repair: bindings of version 2 or less are replaced by the built-in ones; every
// list gets the entries it lacks (tab: New, Rename, Close, ToggleHeader; pane: all four;
// order_book: the built-in entries; common: the built-in entries; chart: all ten, unbound);
// common, tab, pane and order_book are sorted by (group, action), stably; chart keeps its order.
Hotkeys normalize_hotkeys(Hotkeys hotkeys);

// ---- Names ---------------------------------------------------------------------------

std::string_view group_name(HotkeysGroup group);
// The action's identifier ("BuyMarket").
std::string_view action_name(const HotkeyType& type);

// Exact, case-sensitive lookups; an unknown text fails with the reader's unknown-variant
// error listing the names in declared order.
std::expected<HotkeysGroup, SerdeError> hotkeys_group_from_str(std::string_view text);
std::expected<CommonHotkey, SerdeError> common_hotkey_from_str(std::string_view text);
std::expected<TabHotkey, SerdeError> tab_hotkey_from_str(std::string_view text);
std::expected<PaneHotkey, SerdeError> pane_hotkey_from_str(std::string_view text);
std::expected<OrderBookHotkey, SerdeError> order_book_hotkey_from_str(std::string_view text);
std::expected<ChartHotkey, SerdeError> chart_hotkey_from_str(std::string_view text);
std::expected<KeyType, SerdeError> key_type_from_str(std::string_view text);
// The action `name` of `group`.
std::expected<HotkeyType, SerdeError> hotkey_type_from_str(HotkeysGroup group,
                                                           std::string_view name);

// Declaration-index lookups (MessagePack identifiers); an index past the end fails with the
// reader's invalid-value error.
std::expected<HotkeysGroup, SerdeError> hotkeys_group_from_index(std::uint64_t index);
std::expected<KeyType, SerdeError> key_type_from_index(std::uint64_t index);
std::expected<CommonHotkey, SerdeError> common_hotkey_from_index(std::uint64_t index);
std::expected<TabHotkey, SerdeError> tab_hotkey_from_index(std::uint64_t index);
std::expected<PaneHotkey, SerdeError> pane_hotkey_from_index(std::uint64_t index);
std::expected<OrderBookHotkey, SerdeError> order_book_hotkey_from_index(std::uint64_t index);
std::expected<ChartHotkey, SerdeError> chart_hotkey_from_index(std::uint64_t index);

// The field index of a Hotkey key: 0 "hotkey_type" .. 6 "alt"; 7 for any other text.
std::size_t hotkey_field_from_str(std::string_view text);

}  // namespace vantrell::core::storage::settings::hotkeys

#include "core/storage/settings/hotkeys/hotkeys.h"

#include <fmt/format.h>

#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>

#include "base/serde/content.h"

namespace vantrell::core::storage::settings::hotkeys {

const std::array<OrderBookHotkey, 33> kDefaultOrderBookActions = {
    OrderBookHotkey::BuyMarket,
    OrderBookHotkey::SellMarket,
    OrderBookHotkey::BuyLimitBestBid,
    OrderBookHotkey::SellLimitBestAsk,
    OrderBookHotkey::BuyLimitBeforeBestBid,
    OrderBookHotkey::SellLimitBeforeBestAsk,
    OrderBookHotkey::ReversePosition,
    OrderBookHotkey::CancelLastOrder,
    OrderBookHotkey::CancelAllOpenOrders,
    OrderBookHotkey::PlaceClosingPositionOrder,
    OrderBookHotkey::ClosePosition,
    OrderBookHotkey::PlaceStopLossMarket,
    OrderBookHotkey::PlaceStopLimit,
    OrderBookHotkey::PlaceStopMarket,
    OrderBookHotkey::PlaceTrailingStop,
    OrderBookHotkey::CancelAllSlTp,
    OrderBookHotkey::Scaling,
    OrderBookHotkey::ScaleUp,
    OrderBookHotkey::ScaleDown,
    OrderBookHotkey::ScaleUp100x,
    OrderBookHotkey::ScaleDown100x,
    OrderBookHotkey::VolumeFillRegulator,
    OrderBookHotkey::ToggleCluster,
    OrderBookHotkey::ResetInstrument,
    OrderBookHotkey::AddLevel,
    OrderBookHotkey::AddSignalLevel,
    OrderBookHotkey::ClearLevel,
    OrderBookHotkey::ClearSignalLevel,
    OrderBookHotkey::ClearLevels,
    OrderBookHotkey::ToggleLevel,
    OrderBookHotkey::ToggleSignalLevel,
    OrderBookHotkey::ToggleSml,
    OrderBookHotkey::ToggleDynamicRuler,
};

namespace {

template <class E>
constexpr std::size_t enum_size() {
  return boost::mp11::mp_size<boost::describe::describe_enumerators<E>>::value;
}

template <class E>
HotkeyList unbound_all() {
  HotkeyList out;
  out.reserve(enum_size<E>());
  for (std::size_t i = 0; i < enum_size<E>(); ++i) {
    out.push_back(unbound_hotkey(HotkeyType(static_cast<E>(i))));
  }
  return out;
}

Hotkey bound(HotkeyType type, KeyType key_type, std::string key, bool continuous, bool ctrl,
             bool shift, bool alt) {
  return Hotkey{std::move(type), key_type, continuous, std::move(key), ctrl, shift, alt};
}

bool has_entry(const HotkeyList& list, const HotkeyType& type) {
  return std::any_of(list.begin(), list.end(),
                     [&](const Hotkey& h) { return h.hotkey_type == type; });
}

void complete(HotkeyList& list, const HotkeyType& type, Hotkey (*make)(const HotkeyType&)) {
  if (!has_entry(list, type)) list.push_back(make(type));
}

Hotkey make_unbound(const HotkeyType& t) {
  return unbound_hotkey(t);
}
Hotkey make_default_order_book(const HotkeyType& t) {
  return default_order_book_hotkey(std::get<OrderBookHotkey>(t));
}
Hotkey make_default_common(const HotkeyType& t) {
  return default_common_hotkey(std::get<CommonHotkey>(t));
}

void sort_by_type(HotkeyList& list) {
  std::stable_sort(list.begin(), list.end(),
                   [](const Hotkey& a, const Hotkey& b) { return a.hotkey_type < b.hotkey_type; });
}

// Duplicate keys inside one buffered entry fail the whole list, as a generic value refuses
// them; the entry reader itself would only drop the entry.
serde::Status refuse_repeated_keys(const serde::Content& entry) {
  if (entry.tok != serde::Tok::MapBegin) return {};
  for (std::size_t i = 0; i + 1 < entry.items.size(); i += 2) {
    const serde::Content& k = entry.items[i];
    if (k.tok != serde::Tok::Str) continue;
    for (std::size_t j = i + 2; j + 1 < entry.items.size(); j += 2) {
      const serde::Content& other = entry.items[j];
      if (other.tok == serde::Tok::Str && other.s == k.s) {
        return std::unexpected(SerdeError::duplicate_field(k.s));
      }
    }
  }
  return {};
}

template <class E>
std::expected<E, SerdeError> lookup(std::string_view text) {
  const serde::TypeDesc& d = serde::type_desc<E>();
  for (const auto& c : d.cases) {
    if (c.name == text) return static_cast<E>(c.value);
  }
  std::vector<std::string> names;
  for (const auto& c : d.cases) names.push_back(c.name);
  return std::unexpected(SerdeError::unknown_variant(text, names));
}

}  // namespace

// ---- Built-in bindings -----------------------------------------------------------------

Hotkey unbound_hotkey(HotkeyType type) {
  Hotkey h;
  h.hotkey_type = std::move(type);
  return h;
}

Hotkey default_order_book_hotkey(OrderBookHotkey action) {
  switch (action) {
    case OrderBookHotkey::CancelAllOpenOrders:
      return bound(action, KeyType::Named, "Space", false, false, false, false);
    case OrderBookHotkey::PlaceClosingPositionOrder:
      return bound(action, KeyType::Physical, "AltLeft", true, false, false, true);
    case OrderBookHotkey::Scaling:
      return bound(action, KeyType::Physical, "KeyH", true, false, false, false);
    default:
      return unbound_hotkey(action);
  }
}

Hotkey default_common_hotkey(CommonHotkey action) {
  switch (action) {
    case CommonHotkey::CenterOrderBooks:
      return bound(action, KeyType::Physical, "ShiftLeft", false, false, true, false);
    case CommonHotkey::CancelAllAllWindows:
      return bound(action, KeyType::Physical, "KeyA", false, true, true, false);
    case CommonHotkey::CloseAllAllWindows:
      return bound(action, KeyType::Physical, "KeyD", false, true, false, false);
    case CommonHotkey::CopyTicker:
      return bound(action, KeyType::Physical, "KeyC", false, true, false, false);
    case CommonHotkey::PasteTicker:
      return bound(action, KeyType::Physical, "KeyV", false, true, false, false);
    case CommonHotkey::EqualizePaneWidths:
      break;
  }
  return unbound_hotkey(action);
}

HotkeyList default_common_hotkeys() {
  HotkeyList out;
  for (std::size_t i = 0; i < kCommonHotkeyCount; ++i) {
    out.push_back(default_common_hotkey(static_cast<CommonHotkey>(i)));
  }
  return out;
}

HotkeyList default_tab_hotkeys() {
  return unbound_all<TabHotkey>();
}
HotkeyList default_pane_hotkeys() {
  return unbound_all<PaneHotkey>();
}
HotkeyList default_chart_hotkeys() {
  return unbound_all<ChartHotkey>();
}

HotkeyList default_order_book_hotkeys() {
  HotkeyList out;
  out.reserve(kDefaultOrderBookActions.size());
  for (OrderBookHotkey a : kDefaultOrderBookActions) out.push_back(default_order_book_hotkey(a));
  return out;
}

Hotkeys default_hotkeys() {
  return Hotkeys{};
}

// ---- Repair ----------------------------------------------------------------------------

void repair_order_book_hotkeys(HotkeyList& list) {
  const HotkeyType retired = OrderBookHotkey::PlaceTakeProfitMarket;
  std::erase_if(list, [&](const Hotkey& h) { return h.hotkey_type == retired; });
  for (OrderBookHotkey a : kDefaultOrderBookActions) {
    complete(list, a, &make_default_order_book);
  }
}

Hotkeys normalize_hotkeys(Hotkeys h) {
  if (h.version < kHotkeysVersion) h = default_hotkeys();

  for (TabHotkey a :
       {TabHotkey::New, TabHotkey::Rename, TabHotkey::Close, TabHotkey::ToggleHeader}) {
    complete(h.tab, a, &make_unbound);
  }
  for (std::size_t i = 0; i < kPaneHotkeyCount; ++i) {
    complete(h.pane, static_cast<PaneHotkey>(i), &make_unbound);
  }
  for (OrderBookHotkey a : kDefaultOrderBookActions) {
    complete(h.order_book, a, &make_default_order_book);
  }
  for (std::size_t i = 0; i < kCommonHotkeyCount; ++i) {
    complete(h.common, static_cast<CommonHotkey>(i), &make_default_common);
  }
  for (std::size_t i = 0; i < kChartHotkeyCount; ++i) {
    complete(h.chart, static_cast<ChartHotkey>(i), &make_unbound);
  }

  sort_by_type(h.common);
  sort_by_type(h.tab);
  sort_by_type(h.pane);
  sort_by_type(h.order_book);
  return h;
}

// ---- Lenient lists ---------------------------------------------------------------------

namespace {

// One list entry, buffered whole. The text formats read `hotkey_type` with its type: RON's
// syntax depends on it (a bare `Pane(Close)` is a tuple otherwise) and YAML tells a group tag
// (`!Pane Close`) from a one-key mapping (`{Pane: Close}`), and reads `key_type: !Named`, only
// so. The YAML reader refuses a
// mapping or sequence there before taking the node, which is then buffered as it stands and
// marked unreadable; every other value is buffered as the format describes it.
std::expected<serde::Content, SerdeError> buffer_entry(serde::Deserializer& de,
                                                       const serde::Token& first) {
  const bool guided = de.road() == serde::Road::Ron || de.road() == serde::Road::Yaml;
  if (!guided || first.tok != serde::Tok::MapBegin) return serde::buffer_content(de, first);
  serde::Content entry;
  entry.tok = serde::Tok::MapBegin;
  for (;;) {
    auto k = de.next(nullptr);
    if (!k) return std::unexpected(std::move(k.error()));
    if (k->tok == serde::Tok::End) break;
    auto key = serde::buffer_content(de, *k);
    if (!key) return std::unexpected(std::move(key.error()));
    const serde::TypeDesc* hint = nullptr;
    if (key->tok == serde::Tok::Str && key->s == "hotkey_type") {
      hint = &serde::type_desc<HotkeyType>();
    } else if (key->tok == serde::Tok::Str && key->s == "key_type" &&
               de.road() == serde::Road::Yaml) {
      hint = &serde::type_desc<KeyType>();  // "!Named" (a tag on a null) names the kind
    }
    auto v = de.next(hint);
    bool unreadable = false;
    if (!v && hint && de.road() == serde::Road::Yaml) {
      unreadable = true;
      v = de.next(nullptr);
    }
    if (!v) return std::unexpected(std::move(v.error()));
    auto value = serde::buffer_content(de, *v);
    if (!value) return std::unexpected(std::move(value.error()));
    if (unreadable) *value = serde::Content{};  // a unit: no action
    entry.items.push_back(std::move(*key));
    entry.items.push_back(std::move(*value));
  }
  return entry;
}

// MessagePack names an action or a key kind by its declaration index too; the buffered
// content reads an index only as a case's key, so the indexes of a buffered entry are turned
// into names first (an index past the end stays and fails the entry).
std::optional<std::string_view> index_name(const serde::TypeDesc& d, const serde::Content& c) {
  if (c.tok != serde::Tok::UInt || c.u >= d.cases.size()) return std::nullopt;
  return d.cases[c.u].name;
}

void name_identifier(const serde::TypeDesc& d, serde::Content& c) {
  if (auto n = index_name(d, c)) {
    std::string name(*n);
    c = serde::Content{};
    c.tok = serde::Tok::Str;
    c.s = std::move(name);
  } else if (c.tok == serde::Tok::MapBegin && c.items.size() == 2) {
    name_identifier(d, c.items[0]);
  }
}

const serde::TypeDesc* action_desc(const serde::Content& group) {
  std::optional<HotkeysGroup> g;
  if (group.tok == serde::Tok::Str) {
    if (auto r = hotkeys_group_from_str(group.s)) g = *r;
  } else if (group.tok == serde::Tok::UInt && group.u < 5) {
    g = static_cast<HotkeysGroup>(group.u);
  }
  if (!g) return nullptr;
  switch (*g) {
    case HotkeysGroup::Common:
      return &serde::type_desc<CommonHotkey>();
    case HotkeysGroup::Tab:
      return &serde::type_desc<TabHotkey>();
    case HotkeysGroup::Pane:
      return &serde::type_desc<PaneHotkey>();
    case HotkeysGroup::OrderBook:
      return &serde::type_desc<OrderBookHotkey>();
    case HotkeysGroup::Chart:
      return &serde::type_desc<ChartHotkey>();
  }
  return nullptr;
}

void name_indexes(serde::Content& entry) {
  serde::Content* type = nullptr;
  serde::Content* key_type = nullptr;
  if (entry.tok == serde::Tok::SeqBegin) {
    if (entry.items.size() > 0) type = &entry.items[0];
    if (entry.items.size() > 1) key_type = &entry.items[1];
  } else if (entry.tok == serde::Tok::MapBegin) {
    for (std::size_t i = 0; i + 1 < entry.items.size(); i += 2) {
      const serde::Content& k = entry.items[i];
      std::size_t field = k.tok == serde::Tok::Str    ? hotkey_field_from_str(k.s)
                          : k.tok == serde::Tok::UInt ? static_cast<std::size_t>(k.u)
                                                      : 7;
      if (field == 0) type = &entry.items[i + 1];
      if (field == 1) key_type = &entry.items[i + 1];
    }
  }
  if (key_type) name_identifier(serde::type_desc<KeyType>(), *key_type);
  if (type && type->tok == serde::Tok::MapBegin && type->items.size() == 2) {
    if (const serde::TypeDesc* d = action_desc(type->items[0])) name_identifier(*d, type->items[1]);
  }
}

}  // namespace

// ---- Hotkey type ----------------------------------------------------------------------

namespace {
// The YAML writer takes a tag (an enum case) followed by a text, but no case inside a case.
bool tags_cases_on_text(const serde::Serializer& s) { return s.writes_variant_tags(); }
}  // namespace

serde::Status HotkeyTypeCodec::read_typed(serde::Deserializer& de, const serde::Token& first,
                                          HotkeyType& out) const {
  return serde::read_value_from(serde::type_desc<HotkeyType>(), &out, de, first);
}

void HotkeyTypeCodec::write_typed(serde::Serializer& s, const HotkeyType& value) const {
  const serde::TypeDesc& d = serde::type_desc<HotkeyType>();
  if (!tags_cases_on_text(s)) {
    serde::write_value(d, &value, s);
    return;
  }
  s.variant_begin(d, value.index(), d.alts[value.index()].name, serde::Shape::Newtype);
  s.string(action_name(value));
  s.variant_end();
}

serde::Status LenientHotkeysCodec::read_typed(serde::Deserializer& de, const serde::Token& first,
                                              HotkeyList& out) const {
  out.clear();
  if (first.tok != serde::Tok::SeqBegin) {
    return std::unexpected(SerdeError::invalid_type(serde::describe(first), "a sequence"));
  }
  const serde::TypeDesc& entry_desc = serde::type_desc<Hotkey>();
  for (;;) {
    // In YAML an entry's own tag is no part of it ("- !Binding {...}" is the mapping); the
    // reader strips it where an optional value is expected.
    auto t = de.next(de.road() == serde::Road::Yaml ? &serde::type_desc<std::optional<Hotkey>>()
                                                    : &entry_desc);
    if (!t) return std::unexpected(std::move(t.error()));
    if (t->tok == serde::Tok::End) break;
    auto entry = buffer_entry(de, *t);
    if (!entry) return std::unexpected(std::move(entry.error()));
    if (auto st = refuse_repeated_keys(*entry); !st) return st;
    if (de.road() == serde::Road::MessagePack) name_indexes(*entry);
    serde::ContentDeserializer cd(*entry);
    Hotkey h;
    if (serde::read_value(entry_desc, &h, cd)) out.push_back(std::move(h));
  }
  return {};
}

void LenientHotkeysCodec::write_typed(serde::Serializer& s, const HotkeyList& value) const {
  s.seq_begin(value.size(), serde::SeqKind::Seq);
  const serde::TypeDesc& entry_desc = serde::type_desc<Hotkey>();
  for (const Hotkey& h : value) {
    s.element();
    serde::write_value(entry_desc, &h, s);
  }
  s.seq_end();
}

serde::Status OrderBookHotkeysCodec::read_typed(serde::Deserializer& de, const serde::Token& first,
                                                HotkeyList& out) const {
  if (auto st = LenientHotkeysCodec::read_typed(de, first, out); !st) return st;
  repair_order_book_hotkeys(out);
  return {};
}

// ---- Names -----------------------------------------------------------------------------

std::string_view group_name(HotkeysGroup group) {
  static constexpr std::array<std::string_view, 5> kNames = {"Common", "Tab", "Pane", "OrderBook",
                                                             "Chart"};
  return kNames[static_cast<std::size_t>(group)];
}

std::string_view action_name(const HotkeyType& type) {
  return std::visit(
      [](auto a) -> std::string_view {
        const serde::TypeDesc& d = serde::type_desc<decltype(a)>();
        return d.cases[static_cast<std::size_t>(a)].name;
      },
      static_cast<const HotkeyType::variant&>(type));
}

std::expected<HotkeysGroup, SerdeError> hotkeys_group_from_str(std::string_view t) {
  return lookup<HotkeysGroup>(t);
}
std::expected<CommonHotkey, SerdeError> common_hotkey_from_str(std::string_view t) {
  return lookup<CommonHotkey>(t);
}
std::expected<TabHotkey, SerdeError> tab_hotkey_from_str(std::string_view t) {
  return lookup<TabHotkey>(t);
}
std::expected<PaneHotkey, SerdeError> pane_hotkey_from_str(std::string_view t) {
  return lookup<PaneHotkey>(t);
}
std::expected<OrderBookHotkey, SerdeError> order_book_hotkey_from_str(std::string_view t) {
  return lookup<OrderBookHotkey>(t);
}
std::expected<ChartHotkey, SerdeError> chart_hotkey_from_str(std::string_view t) {
  return lookup<ChartHotkey>(t);
}
std::expected<KeyType, SerdeError> key_type_from_str(std::string_view t) {
  return lookup<KeyType>(t);
}

std::expected<HotkeyType, SerdeError> hotkey_type_from_str(HotkeysGroup group,
                                                           std::string_view name) {
  auto wrap = [](auto r) -> std::expected<HotkeyType, SerdeError> {
    if (!r) return std::unexpected(std::move(r.error()));
    return HotkeyType(*r);
  };
  switch (group) {
    case HotkeysGroup::Common:
      return wrap(common_hotkey_from_str(name));
    case HotkeysGroup::Tab:
      return wrap(tab_hotkey_from_str(name));
    case HotkeysGroup::Pane:
      return wrap(pane_hotkey_from_str(name));
    case HotkeysGroup::OrderBook:
      return wrap(order_book_hotkey_from_str(name));
    case HotkeysGroup::Chart:
      return wrap(chart_hotkey_from_str(name));
  }
  return std::unexpected(SerdeError("unknown hotkey group"));
}

std::expected<HotkeysGroup, SerdeError> hotkeys_group_from_index(std::uint64_t i) {
  return records::variant_from_index<HotkeysGroup>(i);
}
std::expected<KeyType, SerdeError> key_type_from_index(std::uint64_t i) {
  return records::variant_from_index<KeyType>(i);
}
std::expected<CommonHotkey, SerdeError> common_hotkey_from_index(std::uint64_t i) {
  return records::variant_from_index<CommonHotkey>(i);
}
std::expected<TabHotkey, SerdeError> tab_hotkey_from_index(std::uint64_t i) {
  return records::variant_from_index<TabHotkey>(i);
}
std::expected<PaneHotkey, SerdeError> pane_hotkey_from_index(std::uint64_t i) {
  return records::variant_from_index<PaneHotkey>(i);
}
std::expected<OrderBookHotkey, SerdeError> order_book_hotkey_from_index(std::uint64_t i) {
  return records::variant_from_index<OrderBookHotkey>(i);
}
std::expected<ChartHotkey, SerdeError> chart_hotkey_from_index(std::uint64_t i) {
  return records::variant_from_index<ChartHotkey>(i);
}

std::size_t hotkey_field_from_str(std::string_view text) {
  static constexpr std::array<std::string_view, 7> kFields = {
      "hotkey_type", "key_type", "continuous", "key", "ctrl", "shift", "alt"};
  for (std::size_t i = 0; i < kFields.size(); ++i) {
    if (kFields[i] == text) return i;
  }
  return kFields.size();
}

}  // namespace vantrell::core::storage::settings::hotkeys

namespace vantrell::serde {

namespace {
template <class C>
const TypeDesc& lenient_desc() {
  static const TypeDesc d = [] {
    static const C codec{};
    TypeDesc t;
    t.kind = Kind::Custom;
    t.codec = &codec;
    t.base = &type_desc<core::storage::settings::hotkeys::HotkeyList>;
    detail::fill_common<core::storage::settings::hotkeys::HotkeyList>(t);
    return t;
  }();
  return d;
}
}  // namespace

template <>
const TypeDesc&
codec_desc<core::storage::settings::hotkeys::HotkeyTypeCodec, core::storage::settings::hotkeys::HotkeyType>() {
  static const TypeDesc d = [] {
    static const core::storage::settings::hotkeys::HotkeyTypeCodec codec{};
    TypeDesc t;
    t.kind = Kind::Custom;
    t.codec = &codec;
    t.base = &type_desc<core::storage::settings::hotkeys::HotkeyType>;
    detail::fill_common<core::storage::settings::hotkeys::HotkeyType>(t);
    return t;
  }();
  return d;
}

template <>
const TypeDesc&
codec_desc<core::storage::settings::hotkeys::LenientHotkeysCodec, core::storage::settings::hotkeys::HotkeyList>() {
  return lenient_desc<core::storage::settings::hotkeys::LenientHotkeysCodec>();
}
template <>
const TypeDesc&
codec_desc<core::storage::settings::hotkeys::OrderBookHotkeysCodec, core::storage::settings::hotkeys::HotkeyList>() {
  return lenient_desc<core::storage::settings::hotkeys::OrderBookHotkeysCodec>();
}

}  // namespace vantrell::serde

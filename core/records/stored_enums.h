#pragma once
// Enums that stored records carry and that have no home type yet, declared with their stored
// names in declared (index) order. Writers put the variant name in the file; a MessagePack
// file may hold the 0-based index instead, which `variant_from_index` reads.
#include <boost/describe/enum.hpp>
#include <boost/describe/enumerators.hpp>
#include <boost/mp11/algorithm.hpp>

#include <cstdint>
#include <expected>
#include <string>

#include <fmt/format.h>

#include "base/serde/error.h"
#include "base/serde/record.h"

namespace vantrell::core::records {

// language of the general settings.
enum class Language : std::uint8_t { English, Russian };
BOOST_DESCRIBE_ENUM(Language, English, Russian)
inline void serde_record(serde::EnumBuilder<Language>& e) {
  e.name("Language");
}

// tf_alarm_interval of the general settings.
enum class TfAlarmInterval : std::uint8_t { M15, M30, H1, H4 };
BOOST_DESCRIBE_ENUM(TfAlarmInterval, M15, M30, H1, H4)
inline void serde_record(serde::EnumBuilder<TfAlarmInterval>& e) {
  e.name("TfAlarmInterval");
}

// default_render_mode of the order book's cluster settings.
enum class RenderMode : std::uint8_t { BidPlusAsk, Delta, BidAsk, BidMinusAsk };
BOOST_DESCRIBE_ENUM(RenderMode, BidPlusAsk, Delta, BidAsk, BidMinusAsk)
inline void serde_record(serde::EnumBuilder<RenderMode>& e) {
  e.name("RenderMode");
}

// sml_order_type of the order-book settings.
enum class SmlOrderType : std::uint8_t { Limit, Market };
BOOST_DESCRIBE_ENUM(SmlOrderType, Limit, Market)
inline void serde_record(serde::EnumBuilder<SmlOrderType>& e) {
  e.name("SmlOrderType");
}

// user_order_text_align of the order book's display settings; the former "Left" reads as
// Center.
enum class UserOrderTextAlign : std::uint8_t { Center, Right };
BOOST_DESCRIBE_ENUM(UserOrderTextAlign, Center, Right)
inline void serde_record(serde::EnumBuilder<UserOrderTextAlign>& e) {
  e.name("UserOrderTextAlign");
  e.alias(UserOrderTextAlign::Center, "Left");
}

// The action of the Pane group of a hotkey.
enum class PaneHotkey : std::uint8_t {
  SplitPaneHorizontally,
  SplitPaneVertically,
  MaximizeRestore,
  Close
};
BOOST_DESCRIBE_ENUM(PaneHotkey, SplitPaneHorizontally, SplitPaneVertically, MaximizeRestore, Close)
inline void serde_record(serde::EnumBuilder<PaneHotkey>& e) {
  e.name("PaneHotkey");
}

// key_type of a hotkey: the key's meaning in the layout, or its physical position.
enum class KeyType : std::uint8_t { Named, Physical };
BOOST_DESCRIBE_ENUM(KeyType, Named, Physical)
inline void serde_record(serde::EnumBuilder<KeyType>& e) {
  e.name("KeyType");
}

// The variant at 0-based `index` of a described enum, or "invalid value: integer `<index>`,
// expected variant index 0 <= i < <N>".
template <class E>
std::expected<E, SerdeError> variant_from_index(std::uint64_t index) {
  using List = boost::describe::describe_enumerators<E>;
  constexpr std::size_t n = boost::mp11::mp_size<List>::value;
  if (index >= n) {
    return std::unexpected(SerdeError::invalid_value(found::unsigned_integer(index),
                                                     fmt::format("variant index 0 <= i < {}", n)));
  }
  E out{};
  boost::mp11::mp_for_each<List>([&, i = std::uint64_t{0}](auto d) mutable {
    if (i++ == index) out = d.value;
  });
  return out;
}

}  // namespace vantrell::core::records

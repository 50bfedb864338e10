#pragma once
// "state/symbols.ron": the volume presets of the order-book panes per symbol, so that presets
// chosen for a symbol come back in any pane and after a restart. A standard store.
//
//   ({
//       "BTCUSDT": (
//           volumes_base: (
//               values: [Single("0.01"), Range("0.1", "0.5")],
//               active: 0,
//           ),
//           volumes_quote: None,
//       ),
//   })
//
// The volumes are kept as the panes' texts; the store neither parses nor checks them, nor
// `active` against the list.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/serde/record.h"
#include "core/records/order_book_settings.h"
#include "core/storage/error.h"
#include "core/storage/io.h"

namespace vantrell::core::storage::ui_state::symbols_state {

struct Single {
  std::string value;
  friend bool operator==(const Single&, const Single&) = default;
};
BOOST_DESCRIBE_STRUCT(Single, (), (value))
inline void serde_record(serde::RecordBuilder<Single>& r) {
  r.name("Single");
  r.shape(serde::Shape::Newtype);
}

struct Range {
  std::string low;
  std::string high;
  friend bool operator==(const Range&, const Range&) = default;
};
BOOST_DESCRIBE_STRUCT(Range, (), (low, high))
inline void serde_record(serde::RecordBuilder<Range>& r) {
  r.name("Range");
  r.shape(serde::Shape::Tuple);
}

// One preset: a volume or a range of volumes.
struct ValueOrRange : std::variant<Single, Range> {
  using variant::variant;
};
inline void serde_record(serde::VariantBuilder<ValueOrRange>& v) {
  v.name("ValueOrRange");
}

// The preset list of one currency and the selected position in it.
struct Volumes {
  std::vector<ValueOrRange> values;
  std::uint64_t active = 0;
  friend bool operator==(const Volumes&, const Volumes&) = default;
};
BOOST_DESCRIBE_STRUCT(Volumes, (), (values, active))
inline void serde_record(serde::RecordBuilder<Volumes>& r) {
  r.name("Volumes");
}

// The presets of one symbol.
struct Symbol {
  Volumes volumes_base;
  std::optional<Volumes> volumes_quote;  // only while quote presets are kept
  friend bool operator==(const Symbol&, const Symbol&) = default;
};
BOOST_DESCRIBE_STRUCT(Symbol, (), (volumes_base, volumes_quote))
inline void serde_record(serde::RecordBuilder<Symbol>& r) {
  r.name("Symbol");
}

// Keyed by the pane's symbol text, compared exactly.
using SymbolMap = std::map<std::string, Symbol>;

struct Symbols {
  SymbolMap map;
  friend bool operator==(const Symbols&, const Symbols&) = default;
};
BOOST_DESCRIBE_STRUCT(Symbols, (), (map))
inline void serde_record(serde::RecordBuilder<Symbols>& r) {
  r.name("Symbols");
  r.shape(serde::Shape::Newtype);
}

}  // namespace vantrell::core::storage::ui_state::symbols_state

namespace vantrell::core::storage::ui_state {

inline constexpr const char* kStateLogTarget = "vantrell::storage::state";

const Storage<symbols_state::Symbols>& symbols_state_store();

// The stored presets, else the empty map (standard steps; never fails).
symbols_state::Symbols load_symbols_state();
std::expected<void, StoreError> save_symbols_state(const symbols_state::Symbols& symbols);

// The start-up's clearing of the quote presets, once after the settings and the UI state
// are loaded: with `persist_user_values` on nothing happens (false); otherwise every
// `volumes_quote` is dropped and the whole map saved, also when it is empty or nothing was
// dropped (true). A failed save logs ERROR "Failed to save symbols" with `error` and the
// cleared map stays in use.
bool clear_quote_presets_at_start(symbols_state::Symbols& symbols, bool persist_user_values);

// A pane's presets written into the map (the pane then asks for saves of the symbols state
// and of its layout). Values in the quote currency replace the whole entry with both lists;
// values in the base currency or in lots replace only `volumes_base`, keeping a stored
// `volumes_quote`.
void write_pane_presets(symbols_state::Symbols& symbols, std::string_view symbol,
                        records::CurrencyType values_in, symbols_state::Volumes base,
                        symbols_state::Volumes quote);

}  // namespace vantrell::core::storage::ui_state

#pragma once
// OKX instruments: the spot and the perpetual-swap instrument records, as the REST client
// reads them and as the adapter caches them ({"Spot": [...]} or {"Swap": [...]}, fields in
// declared order, decimals as text).
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/decimal/decimal.h"
#include "base/serde/codecs/decimal.h"
#include "base/serde/error.h"
#include "base/serde/record.h"
#include "exchanges/exchange-core/records/cached_metadata.h"

namespace vantrell::exchanges::okx::records {

// A spot instrument ("struct Instrument with 8 elements"). Decimals come as text only; the
// empty text is zero.
struct SpotInstrument {
  std::string inst_id;
  std::string base_ccy;
  std::string quote_ccy;
  Decimal tick_sz;
  Decimal lot_sz;
  Decimal min_sz;
  std::int64_t inst_id_code = 0;
  std::string state;
  friend bool operator==(const SpotInstrument&, const SpotInstrument&) = default;
};
BOOST_DESCRIBE_STRUCT(SpotInstrument, (),
                      (inst_id, base_ccy, quote_ccy, tick_sz, lot_sz, min_sz, inst_id_code, state))
inline void serde_record(serde::RecordBuilder<SpotInstrument>& r) {
  r.name("Instrument").rename_all(serde::RenameRule::Camel);
  r.field(&SpotInstrument::tick_sz).codec<serde::DecimalTextOrZero>();
  r.field(&SpotInstrument::lot_sz).codec<serde::DecimalTextOrZero>();
  r.field(&SpotInstrument::min_sz).codec<serde::DecimalTextOrZero>().defaulted();
  r.field(&SpotInstrument::inst_id_code).defaulted();
  r.field(&SpotInstrument::state).defaulted();
}

// A perpetual swap ("struct Instrument with 11 elements").
struct SwapInstrument {
  std::string inst_id;
  std::string uly;
  std::string ct_val_ccy;
  std::string settle_ccy;
  Decimal ct_val;
  Decimal tick_sz;
  Decimal lot_sz;
  Decimal min_sz;
  std::optional<Decimal> last;
  std::int64_t inst_id_code = 0;
  std::string state;
  friend bool operator==(const SwapInstrument&, const SwapInstrument&) = default;
};
BOOST_DESCRIBE_STRUCT(SwapInstrument, (),
                      (inst_id, uly, ct_val_ccy, settle_ccy, ct_val, tick_sz, lot_sz, min_sz, last,
                       inst_id_code, state))
inline void serde_record(serde::RecordBuilder<SwapInstrument>& r) {
  r.name("Instrument").rename_all(serde::RenameRule::Camel).all_defaulted();
  r.field(&SwapInstrument::inst_id).required();
  r.field(&SwapInstrument::tick_sz).required();
  r.field(&SwapInstrument::lot_sz).required();
  r.field(&SwapInstrument::ct_val).codec<serde::DecimalTextOrZero>();
  r.field(&SwapInstrument::tick_sz).codec<serde::DecimalTextOrZero>();
  r.field(&SwapInstrument::lot_sz).codec<serde::DecimalTextOrZero>();
  r.field(&SwapInstrument::min_sz).codec<serde::DecimalTextOrZero>();
  r.field(&SwapInstrument::last).codec<serde::OptionalDecimalText>();
}

struct SpotMetadata {
  std::vector<SpotInstrument> instruments;
  friend bool operator==(const SpotMetadata&, const SpotMetadata&) = default;
};
BOOST_DESCRIBE_STRUCT(SpotMetadata, (), (instruments))
inline void serde_record(serde::RecordBuilder<SpotMetadata>& r) {
  r.name("Spot").shape(serde::Shape::Newtype);
}

struct SwapMetadata {
  std::vector<SwapInstrument> instruments;
  friend bool operator==(const SwapMetadata&, const SwapMetadata&) = default;
};
BOOST_DESCRIBE_STRUCT(SwapMetadata, (), (instruments))
inline void serde_record(serde::RecordBuilder<SwapMetadata>& r) {
  r.name("Swap").shape(serde::Shape::Newtype);
}

// The adapter's cached metadata: {"Spot": [...]} or {"Swap": [...]}; any other member name is
// "unknown variant `{}`, expected `Spot` or `Swap`".
using OkxCachedMetadata =
    exchange_core::CachedMetadataVariant<"OkxCachedMetadata", SpotMetadata, SwapMetadata>;

std::expected<std::vector<SpotInstrument>, SerdeError> deserialize_okx_spot_instruments(
    std::string_view json);
std::expected<std::vector<SwapInstrument>, SerdeError> deserialize_okx_swap_instruments(
    std::string_view json);
// The whole cached text: one object with one member, "Spot" or "Swap".
std::expected<OkxCachedMetadata, SerdeError> deserialize_okx_cached_instruments(
    std::string_view json);

}  // namespace vantrell::exchanges::okx::records

#pragma once
// BloFin instruments as the REST client reads them and as the adapter caches them
// ({"instruments": [...]}). The export writes every field, in declared order, decimals as
// their plain text with the value's own scale and an absent maximum leverage as null, so
// the text reads back as the same list.
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/decimal/decimal.h"
#include "base/serde/codecs/decimal.h"
#include "base/serde/error.h"
#include "base/serde/record.h"

namespace vantrell::exchanges::blofin::records {

// One instrument ("struct Instrument with 14 elements"). Member names are matched exactly;
// others are skipped.
struct Instrument {
  std::string inst_id;
  std::string base_currency;
  std::string quote_currency;
  std::string settle_currency;
  Decimal contract_value;
  std::string contract_type;
  Decimal tick_size;
  Decimal lot_size;
  Decimal min_size;
  std::optional<Decimal> max_leverage;
  std::string inst_type;
  std::string state;
  std::string list_time;
  std::string expire_time;
  friend bool operator==(const Instrument&, const Instrument&) = default;
};
BOOST_DESCRIBE_STRUCT(Instrument, (),
                      (inst_id, base_currency, quote_currency, settle_currency, contract_value,
                       contract_type, tick_size, lot_size, min_size, max_leverage, inst_type, state,
                       list_time, expire_time))
inline void serde_record(serde::RecordBuilder<Instrument>& r) {
  r.name("Instrument").rename_all(serde::RenameRule::Camel).all_defaulted();
  r.field(&Instrument::inst_id).required();
  r.field(&Instrument::tick_size).required();
  r.field(&Instrument::lot_size).required();
  r.field(&Instrument::contract_value).codec<serde::DecimalTextOrZero>();
  r.field(&Instrument::tick_size).codec<serde::DecimalTextOrZero>();
  r.field(&Instrument::lot_size).codec<serde::DecimalTextOrZero>();
  r.field(&Instrument::min_size).codec<serde::DecimalTextOrZero>();
  r.field(&Instrument::max_leverage).codec<serde::OptionalDecimalText>();
}

// The adapter's cached metadata.
struct BlofinCachedMetadata {
  std::vector<Instrument> instruments;
  friend bool operator==(const BlofinCachedMetadata&, const BlofinCachedMetadata&) = default;
};
BOOST_DESCRIBE_STRUCT(BlofinCachedMetadata, (), (instruments))
inline void serde_record(serde::RecordBuilder<BlofinCachedMetadata>& r) {
  r.name("BlofinCachedMetadata");
}

// A JSON array of instruments, in order; one failing element fails the list.
std::expected<std::vector<Instrument>, SerdeError> deserialize_blofin_instruments(
    std::string_view json);
// The compact JSON text of the cached metadata: {"instruments":[{...},...]}.
std::string export_blofin_metadata(const std::vector<Instrument>& instruments);

}  // namespace vantrell::exchanges::blofin::records

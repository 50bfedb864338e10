#pragma once
// The stored state of one recurring-orders pane in the window layout: the instrument and
// account it trades, the interval and volume of its orders, and the parameters of smart mode
// (a main exchange whose book sizes the orders, secondary exchanges trading along with it).
// All 27 keys are written on every save; six are required on reading. The limits the user
// types are kept as the texts of their input fields.
#include <map>
#include <optional>
#include <set>
#include <string>

#include "base/crypto/uuid.h"
#include "base/decimal/decimal.h"
#include "base/serde/codecs/uuid.h"
#include "base/serde/record.h"
#include "core/market/exchange.h"
#include "core/market/symbol.h"
#include "core/settings/order_book/order_book.h"
#include "core/settings/shared/choices.h"
#include "core/settings/shared/exchange_map.h"

namespace vantrell::core::settings::panes {

using market::ExchangeName;
using order_book::ValueOrRange;
using shared::SmartConnMode;

// A `ValueOrRange` field in its tagged form (`Single("5")`, `Range("1", "5")` in RON,
// `!Single '5'` in YAML, {"Single": "5"} in MessagePack) rather than the preset text form.
class TaggedValueOrRange final : public serde::TypedCodec<ValueOrRange> {
 public:
  serde::Status read_typed(serde::Deserializer& de, const serde::Token& first,
                           ValueOrRange& out) const override;
  void write_typed(serde::Serializer& s, const ValueOrRange& value) const override;
};

}  // namespace vantrell::core::settings::panes

namespace vantrell::serde {
// The tagged form's descriptor names the variant it stands for, so that RON, whose syntax
// depends on the expected type, reads `Range("1", "5")` as a variant.
template <>
const TypeDesc&
codec_desc<core::settings::panes::TaggedValueOrRange, core::settings::order_book::ValueOrRange>();
}  // namespace vantrell::serde

namespace vantrell::core::settings::panes {

struct RecurringOrdersPane {
  market::SymbolPair pair;
  market::Exchange exchange;
  std::string api_key;  // names the connection; no secret is part of the record
  ValueOrRange interval = ValueOrRange::single(Decimal(1));  // seconds
  ValueOrRange volume = ValueOrRange::single(Decimal(1));
  shared::CurrencyType currency_type = shared::CurrencyType::Quote;
  bool smart = false;
  std::optional<ExchangeName> smart_main;
  std::set<ExchangeName> smart_secondaries;
  std::map<ExchangeName, std::string> smart_ratios;
  std::string smart_max_spread;
  bool smart_t = false;
  SmartConnMode smart_conn_mode = SmartConnMode::Split;
  std::string smart_queue_limit;
  bool interval_sync = false;
  bool smart_ping = false;
  std::string smart_ping_offset;  // milliseconds
  bool price_level = false;
  std::string price_level_price;
  bool balance_view = false;
  bool smart_finish = false;
  std::string smart_finish_limit = "1000";
  bool max_volume = false;
  std::string max_volume_limit;  // dollars
  bool min_volume = false;
  std::string min_volume_limit;  // dollars
  std::optional<Uuid> cloud_id;
  friend bool operator==(const RecurringOrdersPane&, const RecurringOrdersPane&) = default;
};
BOOST_DESCRIBE_STRUCT(RecurringOrdersPane, (),
                      (pair, exchange, api_key, interval, volume, currency_type, smart, smart_main,
                       smart_secondaries, smart_ratios, smart_max_spread, smart_t, smart_conn_mode,
                       smart_queue_limit, interval_sync, smart_ping, smart_ping_offset, price_level,
                       price_level_price, balance_view, smart_finish, smart_finish_limit,
                       max_volume, max_volume_limit, min_volume, min_volume_limit, cloud_id))
void serde_record(serde::RecordBuilder<RecurringOrdersPane>& r);

}  // namespace vantrell::core::settings::panes

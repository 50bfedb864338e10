#pragma once
// The stored state of one recurring-orders pane in the window layout: the instrument and
// account it trades, the interval and volume of its orders, and the parameters of smart mode
// (a main exchange whose book sizes the orders, secondary exchanges trading along with it).
// All 27 keys are written on every save; six are required on reading. The interval, the volume
// and the limits the user types are kept as the texts of their input fields, unchecked.
#include <map>
#include <optional>
#include <set>
#include <string>

#include "base/crypto/uuid.h"
#include "base/serde/codecs/uuid.h"
#include "base/serde/record.h"
#include "core/market/exchange.h"
#include "core/market/symbol.h"
#include "core/storage/settings/shared/choices.h"
#include "core/storage/settings/shared/exchange_map.h"
#include "core/storage/ui_state/symbols_state.h"

namespace vantrell::core::storage::settings::panes {

using market::ExchangeName;
using shared::SmartConnMode;
// The same texts as the order-book panes' presets: `Single("5")` or `Range("1", "5")`.
using storage::ui_state::symbols_state::ValueOrRange;

struct RecurringOrdersPane {
  market::SymbolPair pair;
  market::Exchange exchange;
  std::string api_key;  // names the connection; no secret is part of the record
  ValueOrRange interval = storage::ui_state::symbols_state::Single{"1"};  // seconds
  ValueOrRange volume = storage::ui_state::symbols_state::Single{"1"};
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

}  // namespace vantrell::core::storage::settings::panes

#include "core/storage/settings/panes/recurring_orders_pane.h"

namespace vantrell::core::storage::settings::panes {

void serde_record(serde::RecordBuilder<RecurringOrdersPane>& r) {
  using P = RecurringOrdersPane;
  // Past the six required keys every key may be missing, in a positional record too.
  r.name("RecurringOrdersPane").all_defaulted();
  r.field(&P::pair).required();
  r.field(&P::exchange).required();
  r.field(&P::api_key).required();
  r.field(&P::interval).required();
  r.field(&P::volume).required();
  r.field(&P::currency_type).required();
  r.field(&P::smart_ratios).codec<shared::ExchangeKeyedMap<std::string>>();
}

}  // namespace vantrell::core::storage::settings::panes

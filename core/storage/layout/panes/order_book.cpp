#include "core/storage/layout/panes/order_book.h"

namespace vantrell::core::storage::layout::panes {

void serde_record(serde::RecordBuilder<OrderBookPane>& r) {
  using P = OrderBookPane;
  r.name("OrderBookPane");
  // The first six entries make the shortest positional record; every later one may be
  // missing at the end of it.
  r.field(&P::cluster_enabled).defaulted();
  r.field(&P::cluster_render_mode).defaulted();
  r.field(&P::cluster_volume_fill).defaulted();
  r.field(&P::arbitrage_group).defaulted();
  r.field(&P::arbitrage_direction).defaulted();
  r.field(&P::sml_volume).defaulted();
  r.field(&P::sml_threshold_pct).defaulted();
  r.field(&P::sml_sl_pct).defaulted();
  r.field(&P::volume_fill).defaulted();
  r.field(&P::overridden_fields).defaulted().skip_if_empty();
  r.field(&P::field_overrides).defaulted().omit_if_absent();
}

}  // namespace vantrell::core::storage::layout::panes

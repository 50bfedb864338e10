#pragma once
// The recurring-orders pane's stored settings; the record is declared with the pane settings.
#include "core/storage/settings/panes/recurring_orders_pane.h"

namespace vantrell::core::storage::layout::panes {

using settings::panes::RecurringOrdersPane;

}  // namespace vantrell::core::storage::layout::panes

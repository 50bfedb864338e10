#pragma once
// The table pane's stored content: which account table it shows, with that table's
// settings, filter and column flags. The records are the table settings of the settings file.
#include "core/records/tables.h"

namespace vantrell::core::storage::layout::panes {

using records::BalancesColumn;
using records::BalancesConfig;
using records::BalancesFilter;
using records::BalancesSettings;
using records::BalancesVisibility;
using records::PositionsColumn;
using records::PositionsConfig;
using records::PositionsFilter;
using records::PositionsSettings;
using records::PositionsVisibility;
using records::TablesPane;
using records::TradesColumn;
using records::TradesConfig;
using records::TradesFilter;
using records::TradesSettings;
using records::TradesVisibility;

}  // namespace vantrell::core::storage::layout::panes

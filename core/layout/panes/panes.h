#pragma once
// Every stored pane record of the window layout, one header per pane kind.
#include "core/layout/panes/analysis.h"
#include "core/layout/panes/chart.h"
#include "core/layout/panes/columns.h"
#include "core/layout/panes/deviation_capture.h"
#include "core/layout/panes/drawing.h"
#include "core/layout/panes/order_book.h"
#include "core/layout/panes/recurring_orders.h"
#include "core/layout/panes/sort.h"
#include "core/layout/panes/tables.h"
#include "core/layout/panes/watchlist.h"

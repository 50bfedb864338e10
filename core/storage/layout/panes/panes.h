#pragma once
// Every stored pane record of the window layout, one header per pane kind.
#include "core/storage/layout/panes/analysis.h"
#include "core/storage/layout/panes/chart.h"
#include "core/storage/layout/panes/columns.h"
#include "core/storage/layout/panes/deviation_capture.h"
#include "core/storage/layout/panes/drawing.h"
#include "core/storage/layout/panes/order_book.h"
#include "core/storage/layout/panes/recurring_orders.h"
#include "core/storage/layout/panes/sort.h"
#include "core/storage/layout/panes/tables.h"
#include "core/storage/layout/panes/watchlist.h"

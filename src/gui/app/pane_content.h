#pragma once
// What a pane shows and how it changes: its content picked in the chooser or the markets
// dialog, the live content made once the exchange is loaded (and released when the pane is
// reset, closed, or switched to another instrument), following its link group's instrument,
// and the restore of a pane read from the stored layout.
#include <expected>
#include <memory>
#include <optional>
#include <string>

#include "core/exchanges/api/exchange_api.h"
#include "core/market/exchange.h"
#include "core/market/symbol.h"
#include "src/gui/app/app.h"
#include "src/gui/app/task.h"

namespace vantrell::gui::app {

// The instrument record of an exchange whose symbol is `text`, or else whose base and quote
// written together are; none when the exchange is not loaded or lists nothing such.
std::optional<core::market::Symbol> find_symbol_info(const App& app,
                                                     const core::market::Exchange& exchange,
                                                     std::string_view text);

// The exchange of a pane's content in any of its forms; none for kinds without one.
std::optional<core::market::Exchange> content_exchange(
    const core::storage::layout::tree::PaneContent& content);

// Whether the pane runs a module (auto orders, order block) that its link group must not
// switch away from.
bool module_running(const PaneState& pane);

// A grid of one pane.
bool is_leaf_grid(const PaneGridState& grid);

// Whether the pane holds only its stored record of a kind that becomes live (order book,
// chart) and so waits for its restore.
bool needs_restore(const PaneState& pane);

// The instrument of the pane's link group in the pane's window: that of the first other pane
// of the group that shows a live market.
std::optional<core::market::Symbol> link_group_symbol(const App& app, const Uuid& tab,
                                                      PaneId pane, const std::string& link);

// Puts the pane on a market for `target` (its stored record and, once the exchange is
// loaded, its live content). The save of the layout when the pane changed.
Task set_pane_market(App& app, const Uuid& tab, PaneState& pane, const core::market::Symbol& symbol,
                     const core::market::Exchange& exchange,
                     const std::optional<std::string>& account,
                     panes::pane_message::MarketTarget target);

// The pane follows its link group's instrument on its own exchange (same symbol, else the same
// base and quote, else the base on another dollar quote); an instrument its exchange does not
// list turns an order book or chart into its empty-linked form.
Task apply_linked_symbol(App& app, const Uuid& tab, PaneState& pane, const core::market::Symbol& symbol);

// Asks for the markets dialog of the window holding the tab.
Task show_markets(App& app, const Uuid& tab, PaneState& pane, panes::pane_message::MarketTarget target);

// Makes a pane read from the stored layout live (its exchange has loaded). No save.
Task restore_pane(App& app, const Uuid& tab, PaneState& pane);

// A content message of a pane kind (watchlist, screener, order block), applied to the pane.
Task update_pane_content(App& app, const Uuid& tab, PaneState& pane,
                         const panes::ContentMessage& message);

}  // namespace vantrell::gui::app

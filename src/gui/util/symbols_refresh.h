#pragma once
// The refresh of one exchange's symbol list: awaits the adapter's fetch and turns its outcome
// into one message (the list unchanged, or the error's display text), so that each exchange's
// result reaches the GUI on its own, in the order the fetches finish.
#include <expected>
#include <functional>
#include <string>
#include <vector>

#include "core/exchanges/api/pending.h"
#include "core/market/exchange.h"
#include "core/market/symbol.h"
#include "src/gui/app/task.h"

namespace vantrell::gui::util {

using SymbolsRefreshOutcome = std::expected<std::vector<core::market::Symbol>, std::string>;

// The task for one exchange: `fetch` is the adapter's pending fetch_symbols; `to_message`
// builds the result message from the exchange and the outcome, once.
app::Task refresh_symbols_task(
    core::market::Exchange exchange, core::exchanges::Pending<std::vector<core::market::Symbol>> fetch,
    std::function<app::Message(core::market::Exchange, SymbolsRefreshOutcome)> to_message);

}  // namespace vantrell::gui::util

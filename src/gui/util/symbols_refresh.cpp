#include "src/gui/util/symbols_refresh.h"

#include <memory>

#include "core/exchanges/api/pending_async.h"
#include "src/gui/app/task_async.h"

namespace vantrell::gui::util {

app::Task refresh_symbols_task(
    core::market::Exchange exchange, core::exchanges::Pending<std::vector<core::market::Symbol>> fetch,
    std::function<app::Message(core::market::Exchange, SymbolsRefreshOutcome)> to_message) {
  // The fetch is owned by the task and released as soon as it has answered.
  auto pending = std::make_shared<core::exchanges::Pending<std::vector<core::market::Symbol>>>(
      std::move(fetch));
  return app::perform([exchange, pending,
                       to_message = std::move(to_message)]() -> Awaitable<app::Message> {
    auto result = co_await std::move(*pending).wait();
    *pending = {};
    SymbolsRefreshOutcome outcome;
    if (result) {
      outcome = std::move(*result);
    } else {
      outcome = std::unexpected(result.error().to_string());
    }
    co_return to_message(exchange, std::move(outcome));
  });
}

}  // namespace vantrell::gui::util

// The symbol-list refresh: one message per exchange, in the order the fetches finish, with
// the list unchanged or the error's text (also when that text is empty).
#include "src/gui/util/symbols_refresh.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "base/async/async.h"

namespace vantrell::gui::util {
namespace {

using namespace std::chrono_literals;
using core::market::Exchange;
using core::market::ExchangeName;
using core::market::MarketType;
using core::market::Symbol;
using Result = core::exchanges::ApiResult<std::vector<Symbol>>;

TEST(SymbolsRefresh, EachExchangeAnswersOnItsOwnInFinishingOrder) {
  Runtime runtime{RuntimeOptions{.worker_threads = 2, .blocking_threads = 1}};
  auto [tx, rx] = channel<app::Message>();
  app::MessageSink sink(tx, [] {});
  // The outcome travels in a toast: title the exchange, body the count or the error.
  auto to_message = [](Exchange e, SymbolsRefreshOutcome outcome) {
    return app::Message{app::Toast{app::toast::Show{app::ToastItem{
        std::string(core::market::to_string(e.name)) + " " +
            std::string(core::market::to_string(e.market_type)),
        outcome ? std::to_string(outcome->size()) : "error:" + outcome.error(),
        app::ToastKind::Info}}}};
  };
  auto [binance_tx, binance_rx] = oneshot<Result>();
  auto [bybit_tx, bybit_rx] = oneshot<Result>();
  std::vector<app::Task> tasks;
  tasks.push_back(refresh_symbols_task(
      {ExchangeName::Binance, MarketType::Futures},
      core::exchanges::Pending<std::vector<Symbol>>::from_receiver(std::move(binance_rx)), to_message));
  tasks.push_back(refresh_symbols_task(
      {ExchangeName::Bybit, MarketType::Spot},
      core::exchanges::Pending<std::vector<Symbol>>::from_receiver(std::move(bybit_rx)), to_message));
  tasks.push_back(refresh_symbols_task(
      {ExchangeName::Okx, MarketType::Spot},
      core::exchanges::Pending<std::vector<Symbol>>::failed(""), to_message));
  std::vector<TaskHandle<void>> handles;
  for (auto& t : tasks) {
    for (auto& job : t.jobs()) handles.push_back(job(runtime, sink));
  }

  auto next = [&rx]() -> std::optional<app::ToastItem> {
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (std::chrono::steady_clock::now() < deadline) {
      if (auto m = rx.try_recv()) {
        return std::get<app::toast::Show>(std::get<app::Toast>(*m).message).item;
      }
      std::this_thread::sleep_for(1ms);
    }
    return std::nullopt;
  };
  auto first = next();  // the failed fetch was ready at once
  ASSERT_TRUE(first);
  EXPECT_EQ(first->title, "Okx Spot");
  EXPECT_EQ(first->body, "error:");

  ASSERT_TRUE(bybit_tx.send(Result(std::vector<Symbol>(3))));
  auto second = next();
  ASSERT_TRUE(second);
  EXPECT_EQ(second->title, "Bybit Spot");
  EXPECT_EQ(second->body, "3");
  ASSERT_TRUE(binance_tx.send(Result(std::unexpected(ErrorBox::from_text("timed out")))));
  auto third = next();
  ASSERT_TRUE(third);
  EXPECT_EQ(third->title, "Binance Futures");
  EXPECT_EQ(third->body, "error:timed out");
  EXPECT_FALSE(rx.try_recv());
}

}  // namespace
}  // namespace vantrell::gui::util

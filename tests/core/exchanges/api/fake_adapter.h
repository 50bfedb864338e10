#pragma once
// An adapter that supplies only the operations without a default, for tests of the
// interface's defaults and of adapter creation.
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "core/exchanges/api/exchange_api.h"
#include "core/exchanges/api/registry.h"

namespace vantrell::core::exchanges::test {

class FakeAdapter : public ExchangeApi {
 public:
  explicit FakeAdapter(AdapterInputs inputs = {}) : inputs(std::move(inputs)) {}

  std::span<const Symbol> symbols() const override { return symbols_; }
  Pending<std::vector<Symbol>> fetch_symbols() override {
    return Pending<std::vector<Symbol>>::ready(symbols_);
  }
  void set_symbols(std::vector<Symbol> symbols) override { symbols_ = std::move(symbols); }
  Pending<Decimal> fetch_last_price(std::string_view) override {
    return Pending<Decimal>::ready(Decimal(1));
  }
  std::optional<account::AccountSnapshot> take_account_snapshot(std::string_view) override {
    return std::nullopt;
  }
  std::optional<AccountSessionHandles> account_session(std::string_view) override {
    return std::nullopt;
  }
  OrderBookSubscriptionHandle subscribe_order_book(OrderBookSubscription) override { return {}; }
  void unsubscribe_order_book(std::string_view, const stream::SubscriberKey&) override {}
  market::ChartHandle subscribe_chart(ChartSubscription) override {
    return market::ChartHandle{market::ChartCells::create()};
  }
  ApiResult<void> unsubscribe_chart(const ChartUnsubscribe&) override { return {}; }
  std::vector<std::string> api_keys() const override { return {}; }
  std::vector<std::pair<std::string, bool>> connection_states() const override { return {}; }
  bool take_auth_changes() override { return false; }
  std::span<const TimeFrame> supported_timeframes() const override { return {}; }
  Pending<std::uint32_t> fetch_leverage(std::string_view, const SymbolPair&) override {
    return Pending<std::uint32_t>::ready(1u);
  }
  Pending<void> set_leverage(std::string_view, const SymbolPair&, std::uint32_t) override {
    return Pending<void>::ready({});
  }
  bool supports_stop_orders() const override { return false; }
  void place_order(std::string_view, trading::PlaceOrder) override {}
  void reverse_position(std::string_view, ReversePosition) override {}
  void cancel_orders(std::string_view, OrderContext, std::vector<std::string>) override {}
  Pending<void> cancel_all(std::string_view, std::string_view) override {
    return Pending<void>::ready({});
  }
  Pending<void> prepare_auth(Connection) override { return Pending<void>::ready({}); }
  ApiResult<void> add_auth(std::string_view) override {
    return std::unexpected(ErrorBox::from_text(std::string(kNoPreparedAuth)));
  }
  ApiResult<void> remove_auth(std::string_view) override { return {}; }
  ApiResult<TradeWorkerHandle> start_trade_worker(std::string_view, TradeWorkerInputs) override {
    return TradeWorkerHandle{};
  }
  std::vector<AccountEvent> take_pending_events() override { return {}; }

  AdapterInputs inputs;  // what the constructor received

 private:
  std::vector<Symbol> symbols_;
};

}  // namespace vantrell::core::exchanges::test

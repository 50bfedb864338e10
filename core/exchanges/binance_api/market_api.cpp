// BinanceApi's market-data operations: the one-off market requests and the public streams,
// forwarded to market_data.h and market_streams.h.
#include "core/exchanges/api/pending_async.h"
#include "core/exchanges/binance_api/adapter.h"
#include "core/exchanges/binance_api/market_data.h"
#include "core/exchanges/binance_api/market_streams.h"

namespace vantrell::core::exchanges::binance_api {

Pending<std::vector<MarketTrade>> BinanceApi::fetch_recent_trades(std::string_view symbol,
                                                                  std::uint32_t limit) {
  return spawn_pending<std::vector<MarketTrade>>(
      fetch_recent_trades_body(market_, client_, std::string(symbol), limit));
}

Pending<std::vector<Candle>> BinanceApi::fetch_klines(std::string_view symbol, TimeFrame time_frame,
                                                      std::uint32_t limit) {
  std::optional<std::uint32_t> count(limit);
  return spawn_pending<std::vector<Candle>>(
      fetch_klines_body(market_, client_, std::string(symbol), time_frame, count));
}

Pending<std::vector<Candle>> BinanceApi::fetch_kline_history(std::string_view symbol,
                                                             TimeFrame time_frame,
                                                             DateTime end_time,
                                                             std::uint32_t limit) {
  return spawn_pending<std::vector<Candle>>(
      fetch_kline_history_body(market_, client_, std::string(symbol), time_frame, end_time, limit));
}

Pending<std::vector<Ticker>> BinanceApi::fetch_tickers() {
  return spawn_pending<std::vector<Ticker>>(fetch_tickers_body(market_, client_));
}

std::optional<book_ticker::BookTickerQuotes> BinanceApi::take_shared_table() {
  return market_streams_->take_book_tickers();
}

OrderBookSubscriptionHandle BinanceApi::subscribe_order_book(OrderBookSubscription subscription) {
  const Symbol* symbol = nullptr;
  for (const auto& s : symbols_) {
    if (s.symbol == subscription.symbol) {
      symbol = &s;
      break;
    }
  }
  // The account's orders go into every book the stream places: its user-data record is
  // copied under its own lock, before any book slot is locked.
  AccountSnapshotSource account;
  if (subscription.account_key) {
    if (auto session = find_session(*subscription.account_key)) {
      account = [control = session->user_data]() -> std::optional<account::AccountSnapshot> {
        auto slot = control.slot->lock();
        if (slot.status() != stream::StreamStatus::Live) return std::nullopt;
        return slot.value();
      };
    }
  }
  return market_streams_->subscribe_order_book(subscription, symbol, std::move(account));
}

void BinanceApi::unsubscribe_order_book(std::string_view symbol,
                                        const stream::SubscriberKey& subscriber) {
  market_streams_->unsubscribe_order_book(symbol, subscriber);
}

market::ChartHandle BinanceApi::subscribe_chart(ChartSubscription subscription) {
  return market_streams_->subscribe_chart(std::move(subscription));
}

TickerStreamHandle BinanceApi::subscribe_tickers(TickerSubscription subscription) {
  return market_streams_->subscribe_tickers(std::move(subscription));
}

}  // namespace vantrell::core::exchanges::binance_api

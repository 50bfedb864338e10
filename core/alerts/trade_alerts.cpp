#include "core/alerts/trade_alerts.h"

#include <utility>

#include "core/alerts/book_events.h"
#include "core/alerts/price_alerts.h"
#include "core/order_book/cluster.h"
#include "core/order_book/tape.h"
#include "core/sound/sound_settings.h"

namespace vantrell::core::alerts {

using order_book::AlertPriceTradedEvent;
using order_book::BookEvent;
using order_book::LargeTradeEvent;
using order_book::MarketTrade;
using order_book::OrderBookState;
using order_book::PriceAlertCrossedEvent;

void push_book_event(OrderBookState& state, BookEvent event) {
  while (state.book_events.size() >= order_book::kMaxBookEvents) state.book_events.pop_front();
  state.book_events.push_back(std::move(event));
}

bool large_trade_gate(const Decimal& value, const Decimal& threshold) {
  if (threshold <= Decimal(0) || value < threshold) return false;
  return sound::read_sound_settings([](const sound::SoundsConfig& c) {
    return sound::sound_allowed(c, sound::SoundKind::LargeTradeAlert);
  });
}

void check_trade_alerts(OrderBookState& state, const MarketTrade& trade) {
  if (!state.alert_prices.empty() && state.alert_prices.contains(trade.price)) {
    push_book_event(state, AlertPriceTradedEvent{trade.price});
  }

  const auto& display = state.settings.display;
  if (display.large_print_alert) {
    // A product past the decimal range is larger than any threshold.
    const auto value = trade.price.checked_mul(trade.qty);
    const bool large =
        value ? large_trade_gate(*value, display.large_print_min_size)
              : large_trade_gate(display.large_print_min_size, display.large_print_min_size);
    if (large)
      push_book_event(state, LargeTradeEvent{trade.is_buyer_maker, trade.qty, trade.price});
  }

  if (state.last_trade_price && *state.last_trade_price != trade.price &&
      price_alerts_crossed(state.symbol.symbol, *state.last_trade_price, trade.price)) {
    push_book_event(state, PriceAlertCrossedEvent{*state.last_trade_price, trade.price});
  }
  state.last_trade_price = trade.price;

  if (state.cluster) order_book::push_recent_trade(*state.cluster, trade);
  order_book::tape_add_trade(state, trade);
  state.tape_changed = true;
  state.changed = true;
}

}  // namespace vantrell::core::alerts

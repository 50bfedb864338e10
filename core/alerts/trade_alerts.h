#pragma once
// The path of every live public trade of a shown book: raises the book's trade events (a
// trade at a watched price, a large print, a price alert crossed between two consecutive
// trades), remembers the trade's price, feeds the cluster ring and bars and the tape, and
// marks the book changed. The caller holds the book's lock and afterwards sets the entry's
// changed flag and raises the redraw signal.
#include "base/decimal/decimal.h"
#include "core/order_book/state.h"

namespace vantrell::core::alerts {

// True when threshold > 0, value >= threshold, and the sound settings' master switch and the
// large-trade sound are both on: a large-trade event is raised only while it could sound.
bool large_trade_gate(const Decimal& value, const Decimal& threshold);

// One trade, in this order of events: AlertPriceTraded, LargeTrade, PriceAlertCrossed.
void check_trade_alerts(order_book::OrderBookState& state, const order_book::MarketTrade& trade);

}  // namespace vantrell::core::alerts

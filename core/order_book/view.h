#pragma once
// The grouped ladder view of a book: a fixed number of price rows one group apart around the
// centre, each with its group's resting volume, the depth from the best price of its side,
// the user's orders, the trade print there and the position's profit or loss zone. Built only
// when the book changed; the pane keeps the view and draws from it without the lock.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/order_book/state.h"

namespace vantrell::core::order_book {

enum class RowSide : std::uint8_t { Bid = 0, Ask = 1, BestBid = 2, BestAsk = 3, Empty = 4 };
enum class PnlZone : std::uint8_t { Profit = 0, Loss = 1, Outside = 2 };

struct ViewRow {
  std::vector<AccountOrder> orders;
  Decimal price;
  Decimal qty;
  Decimal notional;
  std::uint64_t trade_row = 0;  // 1-based position in trade_rows, 0 for none
  Decimal cumulative;
  std::optional<Decimal> distance_volume;
  PnlZone pnl_zone = PnlZone::Outside;
  RowSide side = RowSide::Empty;
};

struct OrderBookView {
  std::vector<ViewRow> rows;  // ladder_rows rows, lowest price first
  std::vector<std::pair<Decimal, std::uint64_t>> trades_above;
  std::vector<std::pair<Decimal, std::uint64_t>> trades_below;
  std::optional<Position> position;
  OrderPing order_ping;
  SharedTradeRows trade_rows;
  Decimal best_bid;
  Decimal best_ask;
  Decimal anchor;
  Decimal group;
  Decimal volume_scale;
  Decimal buy_orders_total;
  Decimal sell_orders_total;
  Decimal base_balance;
  Decimal base_free;
  std::shared_ptr<const void> shared_handle;
  bool auto_center_off = false;
  bool counts_contracts = false;
  CurrencyType values_in = CurrencyType::Base;
};

// None (and nothing changes) while `changed` is clear; otherwise rebuilds the trade rows when
// the tape changed, drops expired in-flight records, clears `changed` and builds the view.
std::optional<OrderBookView> order_book_take_view(OrderBookState& state);

// A volume in compact form: "12K", "1.0K", "2.5M", "3B"; an empty text for zero.
std::string format_compact_volume(const Decimal& value, std::uint32_t places);

}  // namespace vantrell::core::order_book

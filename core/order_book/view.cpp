#include "core/order_book/view.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

#include "base/time/clock.h"
#include "core/order_book/orders.h"

namespace vantrell::core::order_book {

namespace {

Decimal add(const Decimal& a, const Decimal& b) {
  return a.checked_add(b).value_or(a);
}

Decimal group_value(const GroupedLevel& g, bool quote) {
  return quote ? g.notional : g.total;
}

Decimal row_value(const ViewRow& r, bool quote) {
  return quote ? r.notional : r.qty;
}

std::optional<Decimal> round_to_grid(const Decimal& price, const Decimal& g) {
  return price.checked_round_to_step(g, RoundingMode::HalfAwayFromZero);
}

void rebuild_trade_rows(OrderBookState& s) {
  const auto& t = s.settings.trades;
  const Decimal g = order_book_group_unit(s);
  auto rows = std::make_shared<std::vector<TradeRow>>();
  rows->reserve(4);
  for (const auto& print : s.tape) {
    if (print.volume < t.min_size_filter) continue;
    TradeRow row;
    Decimal low, high;
    if (!g.is_zero()) {
      low = round_to_grid(print.low, g).value_or(print.low);
      high = round_to_grid(print.high, g).value_or(print.high);
    }
    row.price = high;
    row.span = 1;
    if (!g.is_zero()) {
      const auto diff = high.checked_sub(low);
      if (diff && !diff->is_negative()) {
        if (auto q = diff->checked_div_rounded(g, 0, RoundingMode::TowardZero)) {
          if (auto n = q->to_u64(); n && *n < std::numeric_limits<std::uint64_t>::max()) {
            row.span = *n + 1;
          }
        }
      }
    }
    row.volume = print.volume;
    row.text = format_compact_volume(print.volume, t.print_decimals);
    row.keep_gap = print.volume >= t.min_size_keep_gap;
    row.label = print.volume >= t.min_value_label;
    row.is_sell = print.is_buyer_maker ? 1 : 0;
    rows->push_back(std::move(row));
  }
  std::unordered_map<Decimal, std::uint64_t> index;
  index.reserve(rows->size());
  for (std::size_t i = 0; i < rows->size(); ++i) index[(*rows)[i].price] = i + 1;
  s.trade_rows = std::move(rows);
  s.trade_row_index = std::move(index);
}

// An order's price on the ladder: a trailing stop's price follows its extreme.
std::pair<Decimal, bool> display_price(const OrderBookState& s, const AccountOrder& o) {
  if (auto it = s.trailing_stops.find(o.order_id); it != s.trailing_stops.end()) {
    const TrailingStop& ts = it->second;
    const Decimal ratio = ts.offset_percent.checked_div(Decimal(100)).value_or(Decimal());
    const Decimal factor = ts.direction == 1 ? Decimal(1) - ratio : Decimal(1) + ratio;
    return {ts.extreme.checked_mul(factor).value_or(ts.extreme), true};
  }
  if (o.trigger_price) return {*o.trigger_price, false};
  return {o.price, false};
}

PnlZone pnl_zone(const OrderBookState& s, const Decimal& p) {
  if (!s.position) return PnlZone::Outside;
  const Decimal& size = s.position->size;
  const Decimal& entry = s.position->entry_price;
  if (size.is_positive()) {
    if (entry < p && p < s.grouped_best_bid) return PnlZone::Profit;
    if (entry > p && p > s.grouped_best_bid) return PnlZone::Loss;
  } else if (size.is_negative()) {
    if (entry > p && p > s.grouped_best_ask) return PnlZone::Profit;
    if (entry < p && p < s.grouped_best_ask) return PnlZone::Loss;
  }
  return PnlZone::Outside;
}

}  // namespace

std::string format_compact_volume(const Decimal& value, std::uint32_t places) {
  if (value.is_zero()) return {};
  const Decimal a = value.abs().round_dp(0, RoundingMode::HalfAwayFromZero);
  struct Line {
    std::int64_t at_least;
    std::int64_t divisor;
    std::uint32_t places;
    const char* suffix;
  };
  static constexpr Line kLines[] = {
      {10'000'000'000, 1'000'000'000, 0, "B"},
      {1'000'000'000, 1'000'000'000, 1, "B"},
      {10'000'000, 1'000'000, 0, "M"},
      {1'000'000, 1'000'000, 1, "M"},
      {10'000, 1'000, 0, "K"},
      {1'000, 1'000, 1, "K"},
  };
  for (const auto& line : kLines) {
    if (a >= Decimal(line.at_least)) {
      const Decimal shown = value.checked_div(Decimal(line.divisor)).value_or(value);
      return shown.round_dp(line.places, RoundingMode::HalfAwayFromZero).to_string() + line.suffix;
    }
  }
  return value.round_dp(places, RoundingMode::HalfAwayFromZero).to_string();
}

std::optional<OrderBookView> order_book_take_view(OrderBookState& s) {
  if (!s.changed) return std::nullopt;
  if (s.tape_changed) {
    s.tape_changed = false;
    rebuild_trade_rows(s);
  }
  const DateTime now = utc_now();
  remove_expired_unconfirmed(s, now);
  s.changed = false;

  const bool quote = s.settings.values_in == CurrencyType::Quote;
  OrderBookView v;
  const ViewWindow w = compute_view_window(s);
  v.anchor = w.anchor;
  v.group = w.group;

  // D. Rows.
  v.rows.resize(static_cast<std::size_t>(s.ladder_rows));
  Decimal price = w.start;
  for (auto& row : v.rows) {
    row.price = price;
    const GroupedLevel* bid = s.grouped_bids.find(price);
    const GroupedLevel* ask = s.grouped_asks.find(price);
    if (bid && !ask) {
      row.side = price == s.grouped_best_bid ? RowSide::BestBid : RowSide::Bid;
      row.qty = bid->total;
      row.notional = bid->notional;
    } else if (ask && !bid) {
      row.side = price == s.grouped_best_ask ? RowSide::BestAsk : RowSide::Ask;
      row.qty = ask->total;
      row.notional = ask->notional;
    }
    if (!s.trade_row_index.empty()) {
      if (auto it = s.trade_row_index.find(price); it != s.trade_row_index.end()) {
        row.trade_row = it->second;
      }
    }
    price = add(price, w.group);
  }
  const Decimal top = v.rows.empty() ? w.start : v.rows.back().price;
  const Decimal bottom = w.start;

  // E. Cumulative depth from the best price of each side.
  if (s.grouped_best_ask.is_positive()) {
    Decimal acc;
    for (auto it = s.grouped_asks.lower_bound(s.grouped_best_ask);
         it != s.grouped_asks.end() && it.key() < bottom; ++it) {
      acc = add(acc, group_value(it.value(), quote));
    }
    for (auto& row : v.rows) {
      if (row.price >= s.grouped_best_ask) {
        acc = add(acc, row_value(row, quote));
        row.cumulative = acc;
      }
    }
  }
  if (s.grouped_best_bid.is_positive()) {
    Decimal acc;
    for (auto it = s.grouped_bids.upper_bound(top);
         it != s.grouped_bids.end() && it.key() <= s.grouped_best_bid; ++it) {
      acc = add(acc, group_value(it.value(), quote));
    }
    for (auto row = v.rows.rbegin(); row != v.rows.rend(); ++row) {
      if (row->price.is_positive() && row->price <= s.grouped_best_bid) {
        acc = add(acc, row_value(*row, quote));
        row->cumulative = acc;
      }
    }
  }

  // F. Volume between the reference price and each row.
  if (s.reference_price && !w.group.is_zero()) {
    const Decimal x = floor_group(*s.reference_price, w.group).value_or(*s.reference_price);
    Decimal sum, at_x;
    if (s.grouped_best_ask.is_positive() && x >= s.grouped_best_ask) {
      for (auto it = s.grouped_asks.lower_bound(s.grouped_best_ask);
           it != s.grouped_asks.end() && it.key() <= x; ++it) {
        sum = add(sum, group_value(it.value(), quote));
      }
      if (const auto* g = s.grouped_asks.find(x)) at_x = group_value(*g, quote);
    } else if (s.grouped_best_bid.is_positive() && x <= s.grouped_best_bid) {
      for (auto it = s.grouped_bids.lower_bound(x);
           it != s.grouped_bids.end() && it.key() <= s.grouped_best_bid; ++it) {
        sum = add(sum, group_value(it.value(), quote));
      }
      sum = -sum;
      if (const auto* g = s.grouped_bids.find(x)) at_x = group_value(*g, quote);
    }
    for (auto& row : v.rows) {
      Decimal val;
      if (s.grouped_best_ask.is_positive() && row.price >= s.grouped_best_ask) {
        val = row.cumulative;
      } else if (row.price.is_positive() && row.price <= s.grouped_best_bid) {
        val = -row.cumulative;
      }
      const Decimal r = row_value(row, quote);
      const Decimal d = val.checked_sub(sum).value_or(Decimal()).abs();
      Decimal result;
      if (val.is_negative() != sum.is_negative()) {
        result = d;
      } else if (sum.is_zero() || val.abs() >= sum.abs()) {
        result = add(d, at_x);
      } else {
        result = add(d, r);
      }
      row.distance_volume = result.is_negative() ? Decimal() : result;
    }
  }

  // G, H. The user's orders and the position zone.
  const std::vector<AccountOrder> visible = visible_orders(s, now);
  const bool live_place =
      std::any_of(s.unconfirmed.begin(), s.unconfirmed.end(), [&](const UnconfirmedOrder& r) {
        return r.kind == UnconfirmedKind::Place && unconfirmed_live(r, now);
      });
  if (!s.orders.empty() || live_place || s.position) {
    std::unordered_map<Decimal, std::vector<AccountOrder>> at_price;
    for (const auto& o : visible) {
      auto [p, trailing] = display_price(s, o);
      Decimal snapped = p;
      if (w.group.is_zero()) {
        snapped = Decimal();
      } else if (s.best_bid.is_positive() && p <= s.best_bid) {
        snapped = floor_group(p, w.group).value_or(p);
      } else if (s.best_ask.is_positive() && p >= s.best_ask) {
        snapped = ceil_group(p, w.group).value_or(p);
      }
      AccountOrder copy = o;
      if (trailing) copy.trigger_price = p;
      at_price[snapped].push_back(std::move(copy));
    }
    for (auto& row : v.rows) {
      row.pnl_zone = pnl_zone(s, row.price);
      if (auto it = at_price.find(row.price); it != at_price.end()) row.orders = it->second;
    }
  }

  // I. Volume scale.
  if (!s.settings.display.auto_volume_fill) {
    v.volume_scale = s.settings.display.manual_volume_fill;
  } else {
    std::vector<Decimal> values;
    values.reserve(v.rows.size());
    for (const auto& row : v.rows) {
      if (row.side != RowSide::Empty) values.push_back(row_value(row, quote));
    }
    std::sort(values.begin(), values.end());
    if (!values.empty()) {
      v.volume_scale = values.back();
      const double k =
          std::ceil(static_cast<double>(values.size()) * s.settings.max_volume_percentile);
      if (k >= 0 && k < static_cast<double>(values.size())) {
        v.volume_scale = values[static_cast<std::size_t>(k)];
      }
    }
  }

  // J. Totals of the user's orders.
  const bool orders_quote = s.settings.trading.order_values_in == CurrencyType::Quote;
  for (const auto& o : visible) {
    const Decimal amount = orders_quote ? o.price.checked_mul(o.qty).value_or(Decimal()) : o.qty;
    if (o.side == Side::Buy) {
      v.buy_orders_total = add(v.buy_orders_total, amount);
    } else {
      v.sell_orders_total = add(v.sell_orders_total, amount);
    }
  }

  // K. Trade rows outside the window.
  for (const auto& [p, pos] : s.trade_row_index) {
    if (p > top) {
      v.trades_above.emplace_back(p, pos);
    } else if (p < bottom) {
      v.trades_below.emplace_back(p, pos);
    }
  }

  // L. Header.
  v.best_bid = s.best_bid;
  v.best_ask = s.best_ask;
  v.position = s.position;
  v.order_ping = s.order_ping;
  v.trade_rows = s.trade_rows;
  v.base_balance = s.base_balance;
  v.base_free = s.base_free;
  v.shared_handle = s.shared_handle;
  v.auto_center_off = !s.auto_center;
  const std::string& sym = s.symbol.symbol;
  if (sym.size() >= 3 && sym.ends_with("_xp")) {
    v.counts_contracts = true;
    v.values_in = CurrencyType::Lots;
  } else {
    v.counts_contracts = sym.size() >= 5 && sym.starts_with("MOEX:");
    v.values_in = s.settings.values_in;
  }
  return v;
}

}  // namespace vantrell::core::order_book

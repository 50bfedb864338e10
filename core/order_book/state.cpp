#include "core/order_book/state.h"

#include <algorithm>
#include <limits>

#include "core/order_book/cluster.h"

namespace vantrell::core::order_book {

namespace {

using i128 = Decimal::i128;
using u128 = Decimal::u128;

constexpr std::uint64_t kPow10[] = {1,      10,      100,      1000,      10000,
                                    100000, 1000000, 10000000, 100000000, 1000000000};

// floor or ceil of price to a multiple of unit. The common case (64-bit mantissas, scales
// within nine digits of each other) stays in 128-bit integers.
std::optional<Decimal> group_round(const Decimal& price, const Decimal& unit, bool ceil) {
  if (unit.is_zero()) return price;
  const u128 mp = price.unsigned_mantissa();
  const u128 mu = unit.unsigned_mantissa();
  constexpr u128 k64 = u128{1} << 64;
  if (!unit.is_sign_negative() && mp < k64 && mu < k64) {
    const std::uint32_t s = std::max(price.scale(), unit.scale());
    const std::uint32_t dp = s - price.scale();
    const std::uint32_t du = s - unit.scale();
    // A unit of one at the price's own scale (a step of one tick): every price is its own
    // group.
    if (mu == 1 && dp == 0 && du == 0) return price;
    // Both within 63 bits: the same in 64-bit integers.
    constexpr std::uint64_t k63 = std::uint64_t{1} << 63;
    if (dp == 0 && du <= 9 && mp < k63 && static_cast<std::uint64_t>(mu) * kPow10[du] < k63 &&
        !price.is_sign_negative()) {
      const std::uint64_t p = static_cast<std::uint64_t>(mp);
      const std::uint64_t u = static_cast<std::uint64_t>(mu) * kPow10[du];
      std::uint64_t q = p / u;
      if (ceil && p % u != 0) ++q;
      const u128 m = u128{q} * u;
      if (auto d = Decimal::from_i128_with_scale(static_cast<i128>(m), s)) return d;
    }
    if (dp <= 9 && du <= 9) {
      i128 p = static_cast<i128>(mp) * kPow10[dp];
      if (price.is_sign_negative()) p = -p;
      const i128 u = static_cast<i128>(mu) * kPow10[du];
      i128 q = p / u;
      const i128 r = p % u;
      if (ceil && r > 0) ++q;
      if (!ceil && r < 0) --q;
      if (auto d = Decimal::from_i128_with_scale(q * u, s)) return d;
    }
  }
  return price.checked_round_to_step(unit, ceil ? RoundingMode::Ceiling : RoundingMode::Floor);
}

Decimal group_or_zero(const Decimal& best, const Decimal& unit, bool ceil) {
  if (best.is_zero()) return Decimal();
  return group_round(best, unit, ceil).value_or(Decimal());
}

void rebuild_grouped(OrderBookState& s) {
  s.grouped_bids.clear();
  s.grouped_asks.clear();
  const Decimal unit = order_book_group_unit(s);
  s.grouped_best_bid = group_or_zero(s.best_bid, unit, false);
  s.grouped_best_ask = group_or_zero(s.best_ask, unit, true);
  for (auto it = s.bids.begin(); it != s.bids.end(); ++it) {
    if (auto g = floor_group(it.key(), unit)) {
      grouped_level_set(s.grouped_bids, it.key(), *g, Decimal(), it.value().qty);
    }
  }
  for (auto it = s.asks.begin(); it != s.asks.end(); ++it) {
    if (auto g = ceil_group(it.key(), unit)) {
      grouped_level_set(s.grouped_asks, it.key(), *g, Decimal(), it.value().qty);
    }
  }
}

}  // namespace

std::optional<Decimal> floor_group(const Decimal& price, const Decimal& unit) {
  return group_round(price, unit, false);
}

std::optional<Decimal> ceil_group(const Decimal& price, const Decimal& unit) {
  return group_round(price, unit, true);
}

Decimal order_book_group_unit(const OrderBookState& state) {
  return Decimal(state.step).checked_mul(state.price_precision).value_or(Decimal());
}

std::expected<OrderBookState, std::string> order_book_new(market::Symbol symbol,
                                                          OrderBookSettings settings) {
  if (!symbol.price_precision.is_positive()) return std::unexpected("Precision must be positive");
  OrderBookState s;
  s.price_precision = symbol.price_precision;
  s.ladder_rows = std::max<std::uint64_t>(settings.max_depth, 10);
  s.visible_rows = s.ladder_rows;
  s.symbol = std::move(symbol);
  s.settings = std::move(settings);
  return s;
}

void order_book_reset(OrderBookState& state) {
  auto fresh = order_book_new(state.symbol, state.settings);
  if (!fresh) return;
  OrderBookState& f = *fresh;
  f.step = state.step;
  f.cluster = std::move(state.cluster);
  f.tape = std::move(state.tape);
  f.tape_changed = state.tape_changed;
  f.trade_rows = std::move(state.trade_rows);
  f.trade_row_index = std::move(state.trade_row_index);
  f.orders = std::move(state.orders);
  f.unconfirmed = std::move(state.unconfirmed);
  f.tagged_order_ids = std::move(state.tagged_order_ids);
  f.conditional_orders = std::move(state.conditional_orders);
  f.orphaned_conditional_ids = std::move(state.orphaned_conditional_ids);
  f.conditional_resizes = std::move(state.conditional_resizes);
  f.position = std::move(state.position);
  f.base_balance = state.base_balance;
  f.base_free = state.base_free;
  f.conditional_in_flight = std::move(state.conditional_in_flight);
  f.trailing_stops = std::move(state.trailing_stops);
  f.reference_price = state.reference_price;
  f.shared_handle = std::move(state.shared_handle);
  // The sides keep their chunk storage for the next snapshot.
  f.bids = std::move(state.bids);
  f.asks = std::move(state.asks);
  f.grouped_bids = std::move(state.grouped_bids);
  f.grouped_asks = std::move(state.grouped_asks);
  f.bids.clear();
  f.asks.clear();
  f.grouped_bids.clear();
  f.grouped_asks.clear();
  state = std::move(f);
}

void order_book_set_step(OrderBookState& state, std::uint64_t n) {
  const std::uint64_t step = n == 0 ? 1 : std::min(n, kMaxStep);
  if (step == state.step) return;
  state.step = step;
  rebuild_grouped(state);
  if (state.cluster && state.cluster->row_ticks != step) {
    state.cluster->row_ticks = step;
    cluster_rebuild(*state.cluster);
  }
  state.tape_changed = true;
  state.changed = true;
}

std::pair<std::vector<PriceQty>, std::vector<PriceQty>> order_book_top_levels(
    const OrderBookState& state) {
  std::vector<PriceQty> bids;
  std::vector<PriceQty> asks;
  bids.reserve(std::min(kTopLevels, state.bids.size()));
  asks.reserve(std::min(kTopLevels, state.asks.size()));
  for (auto it = state.bids.end(); it != state.bids.begin() && bids.size() < kTopLevels;) {
    --it;
    bids.push_back({it.key(), it.value().qty});
  }
  for (auto it = state.asks.begin(); it != state.asks.end() && asks.size() < kTopLevels; ++it) {
    asks.push_back({it.key(), it.value().qty});
  }
  return {std::move(bids), std::move(asks)};
}

void order_book_clear_tape(OrderBookState& state) {
  state.tape.clear();
  state.trade_rows = std::make_shared<const std::vector<TradeRow>>();
  state.trade_row_index.clear();
  state.tape_changed = false;
  state.changed = true;
}

std::optional<Decimal> order_book_grouped_mid(const OrderBookState& state) {
  const bool bid = state.grouped_best_bid.is_positive();
  const bool ask = state.grouped_best_ask.is_positive();
  if (bid && ask) {
    auto sum = state.grouped_best_bid.checked_add(state.grouped_best_ask);
    if (!sum) return std::nullopt;
    return sum->checked_div(Decimal(2));
  }
  if (bid) return state.grouped_best_bid;
  if (ask) return state.grouped_best_ask;
  return std::nullopt;
}

void order_book_scroll_center(OrderBookState& state, const Decimal& delta) {
  const Decimal base =
      state.center_price ? *state.center_price : order_book_grouped_mid(state).value_or(Decimal());
  if (auto c = base.checked_add(delta)) state.center_price = *c;
  state.changed = true;
}

std::uint32_t rows_between(const Decimal& unit, const Decimal& upper, const Decimal& lower) {
  auto diff = upper.checked_sub(lower);
  if (!diff || diff->is_negative()) return 0;
  auto q = diff->checked_div_rounded(unit, 0, RoundingMode::TowardZero);
  if (!q) return 0;
  auto n = q->to_u64();
  if (!n || *n > std::numeric_limits<std::uint32_t>::max()) return 0;
  return static_cast<std::uint32_t>(*n);
}

ViewWindow compute_view_window(const OrderBookState& state) {
  ViewWindow w;
  w.group = order_book_group_unit(state);
  const Decimal centre =
      state.center_price ? *state.center_price : order_book_grouped_mid(state).value_or(Decimal());
  w.anchor = floor_group(centre, w.group).value_or(centre);
  const std::uint64_t half_rows = state.ladder_rows / 2;
  std::uint64_t ticks = 0;
  if (__builtin_mul_overflow(half_rows, state.step, &ticks)) {
    ticks = std::numeric_limits<std::uint64_t>::max();
  }
  const Decimal half = Decimal(ticks).checked_mul(state.price_precision).value_or(Decimal());
  w.start = w.anchor.checked_sub(half).value_or(w.anchor);
  if (state.settings.dynamic_price_rescale && state.step >= 10) {
    // Coarse steps show fewer decimals: the window's prices drop their trailing zeros, which
    // keeps every value exact whatever the step.
    w.start = w.start.normalize();
    w.group = w.group.normalize();
  }
  return w;
}

void order_book_update_center(OrderBookState& state) {
  const auto mid = order_book_grouped_mid(state);
  if (!mid) return;
  if (!state.center_price) {
    state.center_price = *mid;
    return;
  }
  if (state.visible_rows == 0 || !state.auto_center || state.ladder_rows < state.visible_rows) {
    return;
  }
  const ViewWindow w = compute_view_window(state);
  const Decimal& unit = w.group;
  if (unit.is_zero()) return;
  const std::uint64_t hidden = (state.ladder_rows - state.visible_rows) / 2;
  const auto lower = Decimal(hidden).checked_mul(unit).and_then(
      [&](const Decimal& d) { return w.start.checked_add(d); });
  const auto upper =
      Decimal(hidden + state.visible_rows - 1).checked_mul(unit).and_then([&](const Decimal& d) {
        return w.start.checked_add(d);
      });
  if (!lower || !upper) return;
  const std::uint32_t t = state.settings.auto_center_threshold;
  if (rows_between(unit, *mid, *lower) <= t || rows_between(unit, *upper, *mid) <= t) {
    state.center_price = *mid;
  }
}

bool grouped_level_set(GroupedSide& grouped, const Decimal& price, const Decimal& group,
                       const Decimal& old_qty, const Decimal& new_qty) {
  const bool was = !old_qty.is_zero();
  const bool now = !new_qty.is_zero();
  if (!was && !now) return true;
  const auto place = grouped.locate(group);
  if (!place.found) {
    if (!now) return true;  // nothing recorded for this price
    const auto new_notional = price.checked_mul(new_qty);
    if (!new_notional || (was && !price.checked_mul(old_qty))) return false;
    *grouped.insert_at(place, group) = GroupedLevel{new_qty, *new_notional, 1};
    return true;
  }
  GroupedLevel& g = grouped.at(place);
  std::uint32_t levels = g.levels;
  if (!was) ++levels;
  if (!now && levels > 0) --levels;
  // The sums move by the difference of the level's old and new amounts.
  std::optional<Decimal> total = g.total;
  std::optional<Decimal> notional = g.notional;
  if (was) {
    const auto old_notional = price.checked_mul(old_qty);
    if (!old_notional) return false;
    total = total->checked_sub(old_qty);
    notional = notional->checked_sub(*old_notional);
  }
  if (now) {
    const auto new_notional = price.checked_mul(new_qty);
    if (!new_notional) return false;
    if (total) total = total->checked_add(new_qty);
    if (notional) notional = notional->checked_add(*new_notional);
  }
  if (!total || !notional) return false;
  if (levels == 0) {
    grouped.erase_at(place);
    return true;
  }
  g.total = *total;
  g.notional = *notional;
  g.levels = levels;
  return true;
}

void grouped_level_remove(GroupedSide& grouped, const Decimal& price, const Decimal& group,
                          const Decimal& qty) {
  grouped_level_set(grouped, price, group, qty, Decimal());
}

}  // namespace vantrell::core::order_book

#include "core/alerts/book_change.h"

#include <algorithm>

#include "base/time/clock.h"
#include "core/alerts/book_events.h"
#include "core/order_book/orders.h"
#include "core/sound/sound_settings.h"

namespace vantrell::core::alerts {

using order_book::BookSide;
using order_book::CurrencyType;
using order_book::LargeVolumeEvent;
using order_book::OrderBookState;
using order_book::SpreadJumpEvent;

namespace {

const Decimal kZero(0);
const Decimal kHundred(100);
const Decimal kTwo(2);

// The mid price of a book with both sides; none otherwise (or on overflow).
std::optional<Decimal> mid_price(const OrderBookState& s) {
  if (s.best_bid <= kZero || s.best_ask <= kZero) return std::nullopt;
  auto sum = s.best_bid.checked_add(s.best_ask);
  if (!sum) return std::nullopt;
  return sum->checked_div(kTwo);
}

void check_spread(OrderBookState& s) {
  if (s.best_bid <= kZero || s.best_ask <= kZero) {
    s.last_spread.reset();
    return;
  }
  const Decimal spread = s.best_ask - s.best_bid;
  if (spread <= kZero) {
    s.last_spread.reset();
    return;
  }
  if (s.last_spread && *s.last_spread > kZero) {
    const Decimal previous = *s.last_spread;
    const auto threshold = sound::read_sound_settings([](const sound::SoundsConfig& c) {
      return sound::sound_allowed(c, sound::SoundKind::SpreadJumpAlert)
                 ? std::optional<Decimal>(c.spread_jump_percent)
                 : std::nullopt;
    });
    if (threshold && *threshold > kZero) {
      const auto change = (spread - previous).abs().checked_mul(kHundred);
      const auto percent = change ? change->checked_div(previous) : std::nullopt;
      if (percent && *percent >= *threshold) {
        push_book_event(s, SpreadJumpEvent{previous, spread});
      }
    }
  }
  s.last_spread = spread;
}

bool in_range(const std::optional<PriceRange>& range, const Decimal& price) {
  return !range || (price >= range->first && price <= range->second);
}

// Whether a level's volume (the quantity, times the price when `quote`) reaches `threshold`;
// a volume past the decimal range is above any threshold.
bool is_large(const Decimal& price, const Decimal& qty, bool quote, const Decimal& threshold) {
  if (!quote) return qty >= threshold;
  const auto volume = qty.checked_mul(price);
  return !volume || *volume >= threshold;
}

// Calls fn(price, level) for the levels of `side` inside `r` and outside `x` (both ends
// included in each).
template <class F>
void for_each_outside(const BookSide& side, const PriceRange& r, const PriceRange& x, F&& fn) {
  for (auto it = side.lower_bound(r.first);
       it != side.end() && it.key() <= r.second && it.key() < x.first; ++it) {
    fn(it.key(), it.value());
  }
  auto it = side.upper_bound(x.second);
  if (it != side.end() && it.key() < r.first) it = side.lower_bound(r.first);
  for (; it != side.end() && it.key() <= r.second; ++it) fn(it.key(), it.value());
}

// Brings `large` from the book as the previous check saw it (over `old_range`) to the book as
// it is (over `range`), given every price whose level changed in between: the same set, and
// the same count of prices new to it, that collect_large_levels would give. The ranges are
// both set or both absent.
std::size_t update_large_levels(const std::optional<PriceRange>& old_range,
                                const std::optional<PriceRange>& range, bool quote,
                                const BookSide& side,
                                const std::vector<order_book::PriceQty>& changed,
                                std::unordered_set<Decimal>& large, const Decimal& threshold) {
  std::size_t added = 0;
  // Levels the range left behind.
  if (range && old_range) {
    for_each_outside(side, *old_range, *range,
                     [&](const Decimal& price, const order_book::BookLevel&) { large.erase(price); });
  }
  // Changed levels, wherever they are, as they are now: the last entry of each price, found
  // from the end. A bit per hash bucket marks the prices met; only a marked bucket is searched
  // for an entry met before.
  std::uint64_t met[16] = {};
  for (std::size_t k = changed.size(); k-- > 0;) {
    const auto& [price, qty] = changed[k];
    const std::size_t bucket = price.hash() % 1024;
    std::uint64_t& word = met[bucket / 64];
    const std::uint64_t bit = std::uint64_t{1} << (bucket % 64);
    if (word & bit) {
      bool later = false;
      for (std::size_t j = k + 1; j < changed.size() && !later; ++j) {
        later = changed[j].price == price;
      }
      if (later) continue;
    }
    word |= bit;
    if (!qty.is_zero() && in_range(range, price) && is_large(price, qty, quote, threshold)) {
      if (large.insert(price).second) ++added;
    } else {
      large.erase(price);
    }
  }
  // Levels the range reached.
  if (range && old_range) {
    for_each_outside(side, *range, *old_range,
                     [&](const Decimal& price, const order_book::BookLevel& level) {
                       if (is_large(price, level.qty, quote, threshold) &&
                           large.insert(price).second) {
                         ++added;
                       }
                     });
  }
  return added;
}

// The changed levels are read (or no longer needed): the next check starts from here.
void consume_level_changes(OrderBookState& s) {
  s.changed_bids.clear();
  s.changed_asks.clear();
  s.levels_rescan = false;
}

// The sets can no longer be brought up to date from the changes: the next check rebuilds them.
void forget_large_volume_basis(OrderBookState& s) {
  s.large_volume_basis.valid = false;
  consume_level_changes(s);
}

void check_large_volume(OrderBookState& s, const std::optional<Decimal>& mid) {
  const auto& d = s.settings.display;
  const bool first = !d.large_volume_1.is_zero() && d.large_volume_1_alert;
  const bool second = !d.large_volume_2.is_zero() && d.large_volume_2_alert;
  if (!first && !second) return forget_large_volume_basis(s);

  std::optional<PriceRange> range;
  if (d.large_volume_alert_max_distance > kZero) {
    // Without both sides there is no mid to measure the distance from: the sets stay as
    // they are until the book has both sides again.
    if (!mid) return forget_large_volume_basis(s);
    const auto offset = mid->checked_mul(d.large_volume_alert_max_distance);
    const auto span = offset ? offset->checked_div(kHundred) : std::nullopt;
    if (!span) return forget_large_volume_basis(s);
    range = PriceRange{*mid - *span, *mid + *span};
  }
  const bool quote = s.settings.values_in == CurrencyType::Quote;

  auto& basis = s.large_volume_basis;
  const bool rebuild = !basis.valid || s.levels_rescan || basis.first != first ||
                       basis.second != second || basis.quote != quote ||
                       basis.threshold_1 != d.large_volume_1 ||
                       basis.threshold_2 != d.large_volume_2 ||
                       basis.has_range != range.has_value();
  std::optional<PriceRange> old_range;
  if (basis.has_range) old_range = PriceRange{basis.range_low, basis.range_high};

  auto refresh = [&](std::unordered_set<Decimal>& bids, std::unordered_set<Decimal>& asks,
                     const Decimal& threshold) -> std::size_t {
    if (rebuild) {
      return collect_large_levels(range, quote, s.bids, bids, threshold) +
             collect_large_levels(range, quote, s.asks, asks, threshold);
    }
    return update_large_levels(old_range, range, quote, s.bids, s.changed_bids, bids,
                               threshold) +
           update_large_levels(old_range, range, quote, s.asks, s.changed_asks, asks, threshold);
  };
  const std::size_t n1 =
      first ? refresh(s.large_volume_1_bids, s.large_volume_1_asks, d.large_volume_1) : 0;
  const std::size_t n2 =
      second ? refresh(s.large_volume_2_bids, s.large_volume_2_asks, d.large_volume_2) : 0;

  basis = OrderBookState::LargeVolumeBasis{true,
                                           first,
                                           second,
                                           quote,
                                           d.large_volume_1,
                                           d.large_volume_2,
                                           range.has_value(),
                                           range ? range->first : Decimal(),
                                           range ? range->second : Decimal()};
  consume_level_changes(s);
  for (std::size_t i = 0; i < n1; ++i) push_book_event(s, LargeVolumeEvent{false});
  for (std::size_t i = 0; i < n2; ++i) push_book_event(s, LargeVolumeEvent{true});
}

void move_trailing_extremes(OrderBookState& s, const std::optional<Decimal>& mid) {
  if (!mid || *mid <= kZero) return;
  for (auto& [id, stop] : s.trailing_stops) {
    if (stop.extreme.is_zero()) {
      stop.extreme = *mid;
    } else if (stop.direction == 1) {
      if (*mid > stop.extreme) stop.extreme = *mid;
    } else if (*mid < stop.extreme) {
      stop.extreme = *mid;
    }
  }
}

}  // namespace

std::size_t collect_large_levels(const std::optional<PriceRange>& range, bool quote,
                                 const BookSide& side, std::unordered_set<Decimal>& large,
                                 const Decimal& threshold) {
  std::unordered_set<Decimal> now;
  std::size_t added = 0;
  auto it = range ? side.lower_bound(range->first) : side.begin();
  for (; it != side.end(); ++it) {
    const Decimal& price = it.key();
    if (range && price > range->second) break;
    if (is_large(price, it.value().qty, quote, threshold)) {
      now.insert(price);
      if (!large.contains(price)) ++added;
    }
  }
  large = std::move(now);
  return added;
}

void book_change_alerts(OrderBookState& s, DateTime now) {
  order_book::remove_expired_unconfirmed(s, now);
  check_spread(s);
  const auto mid = mid_price(s);
  check_large_volume(s, mid);
  move_trailing_extremes(s, mid);
  s.changed = true;
}

void book_change_alerts(OrderBookState& s) {
  book_change_alerts(s, utc_now());
}

}  // namespace vantrell::core::alerts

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

void check_large_volume(OrderBookState& s, const std::optional<Decimal>& mid) {
  const auto& d = s.settings.display;
  const bool first = !d.large_volume_1.is_zero() && d.large_volume_1_alert;
  const bool second = !d.large_volume_2.is_zero() && d.large_volume_2_alert;
  if (!first && !second) return;

  std::optional<PriceRange> range;
  if (d.large_volume_alert_max_distance > kZero) {
    // Without both sides there is no mid to measure the distance from: the sets stay as
    // they are until the book has both sides again.
    if (!mid) return;
    const auto offset = mid->checked_mul(d.large_volume_alert_max_distance);
    const auto span = offset ? offset->checked_div(kHundred) : std::nullopt;
    if (!span) return;
    range = PriceRange{*mid - *span, *mid + *span};
  }
  const bool quote = s.settings.values_in == CurrencyType::Quote;
  if (first) {
    const std::size_t n =
        collect_large_levels(range, quote, s.bids, s.large_volume_1_bids, d.large_volume_1) +
        collect_large_levels(range, quote, s.asks, s.large_volume_1_asks, d.large_volume_1);
    for (std::size_t i = 0; i < n; ++i) push_book_event(s, LargeVolumeEvent{false});
  }
  if (second) {
    const std::size_t n =
        collect_large_levels(range, quote, s.bids, s.large_volume_2_bids, d.large_volume_2) +
        collect_large_levels(range, quote, s.asks, s.large_volume_2_asks, d.large_volume_2);
    for (std::size_t i = 0; i < n; ++i) push_book_event(s, LargeVolumeEvent{true});
  }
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
    std::optional<Decimal> volume = it.value().qty;
    if (quote) volume = it.value().qty.checked_mul(price);
    // A volume past the decimal range is above any threshold.
    if (!volume || *volume >= threshold) {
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

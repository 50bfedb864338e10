#pragma once
// OrderBookState: the whole in-memory model of one order book as a pane shows it. The raw
// sides at exact prices, the same sides summed into groups of the price step, the best
// prices, the ladder centre, and beside the book the user's orders, the tape, the cluster
// state and the alert state that the stream and order code maintain.
//
// The state has no lock of its own: it lives in the slot of its order-book stream and every
// operation runs while the caller holds that slot's mutex.
#include <array>
#include <cstdint>
#include <deque>
#include <expected>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "base/decimal/decimal.h"
#include "base/time/date_time.h"
#include "core/market/symbol.h"
#include "core/order_book/cluster.h"
#include "core/order_book/price_map.h"
#include "core/order_book/types.h"

namespace vantrell::core::order_book {

inline constexpr std::uint64_t kMaxStep = 1'000'000'000;
inline constexpr std::size_t kTopLevels = 100;
// Changed prices kept per side for the large-volume check before it falls back to a rescan.
inline constexpr std::size_t kMaxLevelChanges = 4096;

// One price level of a side.
struct BookLevel {
  std::optional<std::uint64_t> update_id;  // the message that last set it
  Decimal qty;                             // never zero; normalised

  friend bool operator==(const BookLevel&, const BookLevel&) = default;
};

// One group of a grouped side: the sums over the raw levels whose group price is its key,
// kept up to date level by level (the levels themselves are the raw side's range of the group).
struct GroupedLevel {
  Decimal total;     // sum of quantities
  Decimal notional;  // sum of price × quantity
  std::uint32_t levels = 0;

  friend bool operator==(const GroupedLevel&, const GroupedLevel&) = default;
};

using BookSide = PriceMap<BookLevel>;
using GroupedSide = PriceMap<GroupedLevel>;

struct PriceQty {
  Decimal price;
  Decimal qty;

  friend bool operator==(const PriceQty&, const PriceQty&) = default;
};

// One merged print of the trade tape.
struct TapePrint {
  DateTime time;
  Decimal low;
  Decimal high;
  Decimal volume;
  bool is_buyer_maker = false;

  friend bool operator==(const TapePrint&, const TapePrint&) = default;
};

// One ladder trade row built from a tape print.
struct TradeRow {
  std::string text;
  Decimal price;
  Decimal volume;
  std::uint64_t span = 1;
  bool keep_gap = false;
  bool label = false;
  std::uint8_t is_sell = 0;

  friend bool operator==(const TradeRow&, const TradeRow&) = default;
};

using SharedTradeRows = std::shared_ptr<const std::vector<TradeRow>>;

struct OrderBookState {
  // ---- book and sequencing
  std::optional<std::uint64_t> last_update_id;
  // 255 no snapshot yet; 0 in sequence; 1 the next gap is accepted once; 2 a gap or an
  // outdated snapshot was seen, a snapshot is wanted; 3 the owner is fetching one.
  std::uint8_t sync_state = 255;
  market::Symbol symbol;
  OrderBookSettings settings;
  Decimal price_precision;  // the tick, > 0
  std::uint64_t step = 1;   // grouping step in ticks, 1..1e9
  BookSide bids;
  BookSide asks;
  Decimal best_bid;          // 0 while the side is empty
  Decimal best_ask;          // 0 while the side is empty
  GroupedSide grouped_bids;  // floor groups
  GroupedSide grouped_asks;  // ceil groups
  Decimal grouped_best_bid;
  Decimal grouped_best_ask;
  // The levels set, removed or crossed out since the large-volume check last read them, per
  // side, in the order they changed, each with its quantity after the change (zero when it
  // left); a price may repeat and its last entry is its level now. `levels_rescan` says they
  // are not the whole story (a snapshot, a reset, more than kMaxLevelChanges unread): the
  // check then reads the whole side.
  std::vector<PriceQty> changed_bids;
  std::vector<PriceQty> changed_asks;
  bool levels_rescan = true;

  // ---- ladder and change tracking
  std::uint64_t ladder_rows = 10;
  std::uint64_t visible_rows = 10;
  std::optional<Decimal> center_price;
  bool auto_center = true;
  bool changed = false;  // also marks that the user's orders changed (the account view)

  // ---- tape and view
  std::deque<TapePrint> tape;  // newest first
  bool tape_changed = false;
  SharedTradeRows trade_rows = std::make_shared<const std::vector<TradeRow>>();
  std::unordered_map<Decimal, std::uint64_t> trade_row_index;
  std::optional<Decimal> reference_price;
  std::shared_ptr<const void> shared_handle;  // copied into every view for the pane

  // ---- alerts
  std::deque<BookEvent> book_events;  // at most kMaxBookEvents
  std::optional<Decimal> last_spread;
  std::unordered_set<Decimal> large_volume_1_bids;
  std::unordered_set<Decimal> large_volume_1_asks;
  std::unordered_set<Decimal> large_volume_2_bids;
  std::unordered_set<Decimal> large_volume_2_asks;
  // What the large-volume sets were last built from: the thresholds in use, the unit of volume
  // and the price range. The check rebuilds the sets when any of it changed, and otherwise
  // brings them up to date from the changed levels and the part of the range that moved.
  struct LargeVolumeBasis {
    bool valid = false;
    bool first = false;
    bool second = false;
    bool quote = false;
    Decimal threshold_1;
    Decimal threshold_2;
    bool has_range = false;
    Decimal range_low;
    Decimal range_high;
  };
  LargeVolumeBasis large_volume_basis;
  std::unordered_set<Decimal> alert_prices;
  std::optional<Decimal> last_trade_price;

  // ---- the user's orders (the account view of the book)
  std::map<std::string, TrailingStop> trailing_stops;  // the trailing anchors, by order id
  std::vector<AccountOrder> orders;                    // the exchange's open orders
  std::vector<UnconfirmedOrder> unconfirmed;           // in insertion order
  OrderPing order_ping;  // also the latency probe of the last placement
  // Conditional order ids by the kind of their client id: sl-, tp-, tr-, lb-, ls-.
  std::array<std::vector<std::string>, kConditionalKinds> tagged_order_ids;
  std::map<std::string, ConditionalRegistration> conditional_orders;
  // Ids whose position closed, for the code that cancels them (drained as the order handoff).
  std::vector<std::string> orphaned_conditional_ids;
  // Conditional orders to re-place at the new position size (drained as the conditional
  // handoff).
  std::vector<std::pair<std::string, ConditionalRegistration>> conditional_resizes;
  std::optional<Position> position;
  Decimal base_balance;
  Decimal base_free;
  std::set<ConditionalKind> conditional_in_flight;

  // ---- clusters
  std::optional<ClusterState> cluster;
};

// A new book for a symbol and the pane settings; "Precision must be positive" when the
// symbol's price step is not above zero.
std::expected<OrderBookState, std::string> order_book_new(market::Symbol symbol,
                                                          OrderBookSettings settings);
// Rebuilds the book part from the state's own symbol and settings, keeping the step, tape,
// orders, cluster and the other user data.
void order_book_reset(OrderBookState& state);
// Sets the grouping step (0 becomes 1, at most 1e9) and rebuilds the grouped sides.
void order_book_set_step(OrderBookState& state, std::uint64_t step);
// Up to 100 bids from the highest down and 100 asks from the lowest up.
std::pair<std::vector<PriceQty>, std::vector<PriceQty>> order_book_top_levels(
    const OrderBookState& state);
void order_book_clear_tape(OrderBookState& state);
void order_book_scroll_center(OrderBookState& state, const Decimal& delta);
void order_book_update_center(OrderBookState& state);

// The group size: step × tick.
Decimal order_book_group_unit(const OrderBookState& state);
// A bid's group (floor to the unit) and an ask's group (ceil to the unit); none on overflow.
std::optional<Decimal> floor_group(const Decimal& price, const Decimal& unit);
std::optional<Decimal> ceil_group(const Decimal& price, const Decimal& unit);

// The grouped mid price. Only a book with both sides has a mid; a one-sided book centres on
// the best price it has, an empty one has none.
std::optional<Decimal> order_book_grouped_mid(const OrderBookState& state);

// Adds a level's change to its group: the level at `price` goes from `old_qty` to `new_qty`
// (either may be zero for an absent level). An emptied group is removed. False, with nothing
// changed, when a sum would overflow.
bool grouped_level_set(GroupedSide& grouped, const Decimal& price, const Decimal& group,
                       const Decimal& old_qty, const Decimal& new_qty);
void grouped_level_remove(GroupedSide& grouped, const Decimal& price, const Decimal& group,
                          const Decimal& qty);

// Whole rows of `unit` from `lower` up to `upper`; 0 when negative or past 32 bits.
std::uint32_t rows_between(const Decimal& unit, const Decimal& upper, const Decimal& lower);

struct ViewWindow {
  Decimal anchor;  // the grid price the window is centred on
  Decimal start;   // the lowest row's price
  Decimal group;   // distance between rows
};
ViewWindow compute_view_window(const OrderBookState& state);

}  // namespace vantrell::core::order_book

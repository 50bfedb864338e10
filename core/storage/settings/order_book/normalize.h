#pragma once
// Bounds of the order-book settings, the fields every per-exchange record shares with the
// common record, the reset of the section and the edits of its cluster settings.
#include <cstdint>
#include <optional>

#include "core/storage/settings/order_book/order_book.h"

namespace vantrell::core::storage::settings::order_book {

// Brings the common record into its bounds, copies the shared fields into every per-exchange
// record, then bounds each of those (their `sml_threshold_pct` and `presets` excepted). A
// per-exchange record's own map is not descended into.
void normalize_order_book_settings(OrderBook& settings);

// Copies the fields every exchange shares from the common record into each per-exchange
// record: the fonts, `print_decimals`, `volume_column_width`, `show_connection_label`, the
// smart-level settings, the cluster's `bar_width`, `pane_width` and `font_size`, and
// `price_right_space_width` where the record's `cancel_button_on_left` equals the common one.
void sync_order_book_overrides(OrderBook& settings);

// The bounds of one record; `common` adds the rules of the common record only.
void clamp_order_book(OrderBook& record, bool common);
// The bounds of the cluster settings (tick step, history, stacks, threshold, widths, font).
void clamp_cluster(Cluster& cluster);

// Puts the common record back to the defaults of its resettable fields, drops every
// per-exchange record and normalises. Fonts, volume presets, the smart-level settings and a
// few display and cluster sizes keep their values.
void reset_order_book_settings(OrderBook& settings);
// Drops the per-exchange record of `exchange`, so its panes follow the common record.
void reset_order_book_exchange(OrderBook& settings, ExchangeName exchange);

// The cluster settings a pane on `exchange` takes.
const Cluster& cluster_for(const OrderBook& settings, ExchangeName exchange);

// The cluster fields the settings dialog reports as changed.
enum class ClusterField : std::uint8_t {
  TimeFrame,
  ValuesIn,
  ImbalanceThreshold,
  ImbalanceMinVolume,
  StackedMinLength,
  HistoryBars,
  HideVolumeBelow,
  DefaultEnabled,
  DefaultRenderMode,
};
// The field of a stored kind number; 255 (and any unknown number) is none.
std::optional<ClusterField> cluster_field_from_kind(std::uint8_t kind);

// Copies one cluster field of the common record into every per-exchange record.
void copy_cluster_field_to_overrides(OrderBook& settings, ClusterField field);

struct ClusterSectionEdit {
  bool per_exchange = false;             // the section edits per exchange
  std::optional<ExchangeName> exchange;  // none: all exchanges (the common record)
  std::optional<ClusterField> changed;   // the field changed last
};

// After an edit of the cluster section: bounds the edited record's cluster (the common one,
// or the exchange's entry, made as a copy of the common record when missing) and, for all
// exchanges, spreads the changed field into every per-exchange record. Returns true in the
// per-exchange mode, when the open order-book panes take `cluster_for` their exchange and the
// settings file is to be saved; false when only the common cluster was bounded.
bool apply_cluster_settings(OrderBook& settings, const ClusterSectionEdit& edit);

}  // namespace vantrell::core::storage::settings::order_book

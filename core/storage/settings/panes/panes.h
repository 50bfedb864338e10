#pragma once
// The `panes` section of the settings file: the settings that panes of each kind start from or
// share. Every key may be absent (it takes its whole default record); the written section
// always holds all of them, in declared order.
#include <cstdint>

#include "base/serde/record.h"
#include "core/records/order_book_settings.h"
#include "core/records/tables.h"
#include "core/storage/settings/order_book/order_book.h"
#include "core/storage/settings/panes/chart.h"

namespace vantrell::core::storage::settings::panes {

// Unit of the recurring-orders pane's amounts.
struct RecurringOrders {
  CurrencyType currency_type = CurrencyType::Quote;
  friend bool operator==(const RecurringOrders&, const RecurringOrders&) = default;
};
BOOST_DESCRIBE_STRUCT(RecurringOrders, (), (currency_type))
inline void serde_record(serde::RecordBuilder<RecurringOrders>& r) {
  r.name("RecurringOrders").all_defaulted();
}

// Unit of the deviation-capture pane's amounts.
struct DeviationCapture {
  CurrencyType currency_type = CurrencyType::Quote;
  friend bool operator==(const DeviationCapture&, const DeviationCapture&) = default;
};
BOOST_DESCRIBE_STRUCT(DeviationCapture, (), (currency_type))
inline void serde_record(serde::RecordBuilder<DeviationCapture>& r) {
  r.name("DeviationCapture").all_defaulted();
}

// The watchlists' refresh period in seconds, stored as given (0 stays 0; see the effective_*
// helpers for the period in use).
struct Watchlist {
  std::uint64_t refresh_interval_sec = 5;
  friend bool operator==(const Watchlist&, const Watchlist&) = default;
};
BOOST_DESCRIBE_STRUCT(Watchlist, (), (refresh_interval_sec))
inline void serde_record(serde::RecordBuilder<Watchlist>& r) {
  r.name("Watchlist").all_defaulted();
}

// The periods behind the analysis pane's data, in seconds, stored as given.
struct Analysis {
  std::uint64_t ingest_interval_sec = 5;
  std::uint64_t flush_interval_sec = 30;
  std::uint64_t equity_snapshot_sec = 300;
  friend bool operator==(const Analysis&, const Analysis&) = default;
};
BOOST_DESCRIBE_STRUCT(Analysis, (), (ingest_interval_sec, flush_interval_sec, equity_snapshot_sec))
inline void serde_record(serde::RecordBuilder<Analysis>& r) {
  r.name("Analysis").all_defaulted();
}

// Pane linking: every key is required inside a present `links` mapping.
struct Links {
  std::uint32_t count = 100;
  bool show_linked = true;
  bool show_linked_quote = false;
  friend bool operator==(const Links&, const Links&) = default;
};
BOOST_DESCRIBE_STRUCT(Links, (), (count, show_linked, show_linked_quote))
inline void serde_record(serde::RecordBuilder<Links>& r) {
  r.name("Links");
}

// The number of links the start-up sets whatever was stored.
inline constexpr std::uint32_t kLinkCount = 100;

// The periods in use: the stored values with their lower bounds (1, 1, 5 and 60 seconds).
inline std::uint64_t effective_refresh_interval_sec(const Watchlist& w) {
  return w.refresh_interval_sec < 1 ? 1 : w.refresh_interval_sec;
}
inline std::uint64_t effective_ingest_interval_sec(const Analysis& a) {
  return a.ingest_interval_sec < 1 ? 1 : a.ingest_interval_sec;
}
inline std::uint64_t effective_flush_interval_sec(const Analysis& a) {
  return a.flush_interval_sec < 5 ? 5 : a.flush_interval_sec;
}
inline std::uint64_t effective_equity_snapshot_sec(const Analysis& a) {
  return a.equity_snapshot_sec < 60 ? 60 : a.equity_snapshot_sec;
}

struct Panes {
  order_book::OrderBook order_book;
  Chart chart;
  RecurringOrders recurring_orders;
  DeviationCapture deviation_capture;
  records::Tables tables;
  Watchlist watchlist;
  Analysis analysis;
  Links links;
  friend bool operator==(const Panes&, const Panes&) = default;
};
BOOST_DESCRIBE_STRUCT(Panes, (),
                      (order_book, chart, recurring_orders, deviation_capture, tables, watchlist,
                       analysis, links))
inline void serde_record(serde::RecordBuilder<Panes>& r) {
  r.name("Panes").all_defaulted();
}

}  // namespace vantrell::core::storage::settings::panes

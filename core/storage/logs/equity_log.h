#pragma once
// "data/equity_log.ron": timed snapshots of what each account is worth.
//
//   (
//       entries: [
//           (
//               time: "2024-05-01T12:30:45.120Z",
//               per_account: {
//                   ((name: Binance, market_type: Futures), "api key"): "1234.50",
//               },
//               per_exchange: { ... },        // only when not empty
//           ),
//       ],
//   )
//
// `entries` may be missing (an empty log), `per_account` and `per_exchange` too (empty maps);
// `time` is required. Maps are kept and written in key order; a key read twice keeps the
// later value. `revision` is the in-memory change counter and is never stored.
#include <cstdint>
#include <expected>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/decimal/decimal.h"
#include "base/serde/codecs/date_time.h"
#include "base/serde/codecs/decimal.h"
#include "base/serde/record.h"
#include "base/time/date_time.h"
#include "core/market/exchange.h"
#include "core/storage/error.h"
#include "core/storage/io.h"
#include "core/storage/persist.h"

namespace vantrell::core::storage::logs {

using market::Exchange;
using storage::StoreError;

inline constexpr std::string_view kEquityLogPath = "data/equity_log.ron";

// An account: its exchange and market, and the API key of its connection. Ordered by the
// exchange, then the key byte by byte; stored as a two-element tuple.
using AccountKey = std::pair<Exchange, std::string>;

struct EquityLogEntry {
  DateTime time;
  std::map<AccountKey, Decimal> per_account;  // balances valued in stable coins
  std::map<Exchange, Decimal> per_exchange;   // the snapshot step leaves it empty
  friend bool operator==(const EquityLogEntry&, const EquityLogEntry&) = default;
};
BOOST_DESCRIBE_STRUCT(EquityLogEntry, (), (time, per_account, per_exchange))
inline void serde_record(serde::RecordBuilder<EquityLogEntry>& r) {
  r.name("EquityLogEntry");
  r.field(&EquityLogEntry::per_account).defaulted();
  r.field(&EquityLogEntry::per_exchange).defaulted().skip_if_empty();
}

struct EquityLog {
  std::vector<EquityLogEntry> entries;  // in the order appended, oldest first
  std::uint64_t revision = 0;           // +1 per append and per trim that removed entries
  friend bool operator==(const EquityLog&, const EquityLog&) = default;
};
BOOST_DESCRIBE_STRUCT(EquityLog, (), (entries, revision))
inline void serde_record(serde::RecordBuilder<EquityLog>& r) {
  r.name("EquityLog");
  r.field(&EquityLog::entries).defaulted();
  r.field(&EquityLog::revision).runtime_only();
}

const storage::Storage<EquityLog>& equity_log_store();
// The stored log with `revision` 0, or the error (a missing file: the not-found I/O error).
// Logs nothing.
std::expected<EquityLog, StoreError> load_equity_log();
// Replaces the file with these entries. Logs nothing.
std::expected<void, StoreError> save_equity_log(const std::vector<EquityLogEntry>& entries);

// The save job of the persist target Data(EquityLog), owning a copy of the entries.
storage::SaveJob make_equity_log_save_job(std::vector<EquityLogEntry> entries);

// Removes every entry older than now minus 90 days (one at the cut-off stays), whatever its
// place in the list; the rest keep their order. Raises `revision` once when it removed any.
void prune_expired_entries(EquityLog& log);
inline void trim_equity_log(EquityLog& log) {
  prune_expired_entries(log);
}

}  // namespace vantrell::core::storage::logs

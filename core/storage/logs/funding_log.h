#pragma once
// "data/funding_log.ron": the funding payments the exchanges reported for the accounts, over
// 90 days.
//
//   (
//       entries: [
//           (
//               exchange: (
//                   name: Bybit,
//                   market_type: Futures,
//               ),
//               api_key: "key",
//               symbol: "BTCUSDT",
//               amount: "-0.01250000",
//               time: "2024-05-01T08:00:00Z",
//           ),
//       ],
//   )
//
// Every field of an entry is required; a root without `entries` is an empty log. `revision`
// is the in-memory change counter and is never stored.
#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <string_view>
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

inline constexpr std::string_view kFundingLogPath = "data/funding_log.ron";

struct FundingEntry {
  Exchange exchange;
  std::string api_key;
  std::string symbol;
  Decimal amount;
  DateTime time;
  friend bool operator==(const FundingEntry&, const FundingEntry&) = default;
};
BOOST_DESCRIBE_STRUCT(FundingEntry, (), (exchange, api_key, symbol, amount, time))
inline void serde_record(serde::RecordBuilder<FundingEntry>& r) {
  r.name("FundingEntry");
}

struct FundingLog {
  std::vector<FundingEntry> entries;
  std::uint64_t revision = 0;  // +1 per merge that appended and per trim that removed
  friend bool operator==(const FundingLog&, const FundingLog&) = default;
};
BOOST_DESCRIBE_STRUCT(FundingLog, (), (entries, revision))
inline void serde_record(serde::RecordBuilder<FundingLog>& r) {
  r.name("FundingLog");
  r.field(&FundingLog::entries).defaulted();
  r.field(&FundingLog::revision).runtime_only();
}

const storage::Storage<FundingLog>& funding_log_store();
// The stored log with `revision` 0, or the error (a missing file: the not-found I/O error).
std::expected<FundingLog, StoreError> load_funding_log();
std::expected<void, StoreError> save_funding_log(const std::vector<FundingEntry>& entries);

// The save job of the persist target Data(FundingLog), owning a copy of the entries.
storage::SaveJob make_funding_log_save_job(std::vector<FundingEntry> entries);

// Removes every entry older than now minus 90 days (one at the cut-off stays), wherever it
// stands; raises `revision` once when it removed any.
void trim_funding_log(FundingLog& log);

// One payment of a fetched funding history.
struct FetchedFundingPayment {
  std::string symbol;
  Decimal amount;
  DateTime time;
};

// Merges one account's fetched payments: a payment whose account, symbol, amount (by value)
// and time to the millisecond match an entry already logged, or an earlier payment of the
// list, is dropped; the others are appended, then the log is sorted by time (stable) and
// `revision` raised. Trims afterwards either way. Returns whether anything was appended,
// which is when the log must be saved.
bool merge_funding_payments(FundingLog& log, const Exchange& exchange, std::string_view api_key,
                            std::span<const FetchedFundingPayment> payments);

}  // namespace vantrell::core::storage::logs

#include "core/storage/logs/funding_log.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <tuple>
#include <unordered_set>

#include "core/storage/logs/retention.h"
#include "core/storage/store_table.h"

namespace vantrell::core::storage::logs {

namespace {

// A payment's identity: account, symbol, amount by value, time to the millisecond.
struct PaymentId {
  Exchange exchange;
  std::string api_key;
  std::string symbol;
  Decimal amount;
  std::int64_t time_ms = 0;
  friend bool operator==(const PaymentId&, const PaymentId&) = default;
};

struct PaymentIdHash {
  std::size_t operator()(const PaymentId& id) const noexcept {
    std::size_t h = std::hash<Exchange>{}(id.exchange);
    auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
    mix(std::hash<std::string>{}(id.api_key));
    mix(std::hash<std::string>{}(id.symbol));
    mix(std::hash<Decimal>{}(id.amount));
    mix(std::hash<std::int64_t>{}(id.time_ms));
    return h;
  }
};

PaymentId id_of(const FundingEntry& e) {
  return {e.exchange, e.api_key, e.symbol, e.amount, e.time.timestamp_millis()};
}

}  // namespace

const storage::Storage<FundingLog>& funding_log_store() {
  static const storage::Storage<FundingLog> store(storage::store_spec(kFundingLogPath));
  return store;
}

std::expected<FundingLog, StoreError> load_funding_log() {
  return funding_log_store().try_load();
}

std::expected<void, StoreError> save_funding_log(const std::vector<FundingEntry>& entries) {
  return funding_log_store().save(FundingLog{entries, 0});
}

storage::SaveJob make_funding_log_save_job(std::vector<FundingEntry> entries) {
  return [e = std::move(entries)] { return save_funding_log(e); };
}

void trim_funding_log(FundingLog& log) {
  const DateTime cutoff = retention_cutoff();
  const auto removed =
      std::erase_if(log.entries, [&](const FundingEntry& e) { return e.time < cutoff; });
  if (removed > 0) ++log.revision;
}

bool merge_funding_payments(FundingLog& log, const Exchange& exchange, std::string_view api_key,
                            std::span<const FetchedFundingPayment> payments) {
  std::unordered_set<PaymentId, PaymentIdHash> known;
  known.reserve(log.entries.size() + payments.size());
  for (const auto& e : log.entries) known.insert(id_of(e));
  bool appended = false;
  for (const auto& p : payments) {
    FundingEntry entry{exchange, std::string(api_key), p.symbol, p.amount, p.time};
    if (!known.insert(id_of(entry)).second) continue;
    log.entries.push_back(std::move(entry));
    appended = true;
  }
  if (appended) {
    std::stable_sort(log.entries.begin(), log.entries.end(),
                     [](const FundingEntry& a, const FundingEntry& b) { return a.time < b.time; });
    ++log.revision;
  }
  trim_funding_log(log);
  return appended;
}

}  // namespace vantrell::core::storage::logs

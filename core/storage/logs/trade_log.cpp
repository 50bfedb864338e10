#include "core/storage/logs/trade_log.h"

#include <msgpuck.h>

#include <algorithm>
#include <cstring>
#include <functional>

#include "base/serde/serde.h"
#include "base/time/format.h"
#include "core/storage/logs/retention.h"
#include "core/storage/store_table.h"

namespace vantrell::core::storage::logs {

namespace {

// The current file takes its row of the store table; any other path (the legacy file, tests)
// is read with the same steps under its own name.
storage::StoreSpec spec_for(std::string_view relative_path) {
  if (relative_path == kTradeLogPath) return storage::store_spec(kTradeLogPath);
  return {std::string(relative_path), "Trade log", storage::LoadVariant::Raw};
}

}  // namespace

TradeSide trade_side_of(order_book::Side side) {
  return side == order_book::Side::Sell ? TradeSide::Sell : TradeSide::Buy;
}

std::size_t TradeLogKeyHash::operator()(const TradeLogKey& key) const noexcept {
  std::size_t h = std::hash<Exchange>{}(key.exchange);
  auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
  mix(std::hash<std::string>{}(key.api_key));
  mix(std::hash<std::string>{}(key.order_id));
  mix(std::hash<std::int64_t>{}(key.time_ms));
  mix(std::hash<Decimal>{}(key.qty));
  mix(static_cast<std::size_t>(key.side));
  return h;
}

TradeLogEntries& TradeLog::entries_for_change() {
  if (entries.use_count() > 1) entries = std::make_shared<TradeLogEntries>(*entries);
  return *entries;
}

TradeLogKey fill_record_from_live(const TradeLogEntry& entry) {
  return {entry.exchange, entry.api_key, entry.order_id, entry.time.timestamp_millis(),
          entry.qty,      entry.side};
}

bool fill_record_matches(const TradeLogEntry& entry, const TradeLogKey& key) {
  return entry.exchange == key.exchange && entry.api_key == key.api_key &&
         entry.order_id == key.order_id && entry.time.timestamp_millis() == key.time_ms &&
         entry.qty == key.qty && entry.side == key.side;
}

std::span<const TradeLogEntry> trade_log_time_range(std::span<const TradeLogEntry> entries,
                                                    std::int64_t time_ms) {
  auto first = std::partition_point(entries.begin(), entries.end(), [&](const TradeLogEntry& e) {
    return e.time.timestamp_millis() < time_ms;
  });
  auto last = first;
  while (last != entries.end() && last->time.timestamp_millis() == time_ms) ++last;
  return {first, last};
}

const storage::Storage<TradeLogFile>& trade_log_store() {
  static const storage::Storage<TradeLogFile> store(spec_for(kTradeLogPath));
  return store;
}

std::expected<TradeLog, StoreError> load_trade_log(std::string_view relative_path) {
  const storage::Storage<TradeLogFile> store(spec_for(relative_path));
  auto file = store.try_load();
  if (!file) return std::unexpected(std::move(file.error()));
  TradeLog log;
  *log.entries = std::move(file->entries);
  return log;
}

std::expected<void, StoreError> save_trade_log(const TradeLogEntries& entries) {
  return trade_log_store().save(TradeLogFile{entries});
}

namespace {

// The file's MessagePack form, written field by field in the record's order: the root map
// {"entries": [...]}, each entry a map of its eleven fields by name, the exchange a map of
// its two enum names, decimals as their plain text, the side by name, the time as RFC 3339.
class TradeLogPacker {
 public:
  explicit TradeLogPacker(char* out) : p_(out) {}

  // The most bytes one entry takes (every header at its widest).
  static std::size_t bound(const TradeLogEntry& e) {
    constexpr std::size_t kFixed = 1 + 5 * 11 + 64          // the map and its field names
                                   + 1 + 5 * 2 + 32 + 2 * 16  // the exchange
                                   + 4 * (5 + Decimal::kMaxTextLen) + 5 + 16  // decimals, side
                                   + 5 + 64;                                  // the time
    return kFixed + 5 * 4 + e.api_key.size() + e.order_id.size() + e.symbol.size() +
           e.quote_asset.size();
  }

  void root(std::size_t n) {
    p_ = mp_encode_map(p_, 1);
    str("entries");
    p_ = mp_encode_array(p_, static_cast<std::uint32_t>(n));
  }

  void entry(const TradeLogEntry& e) {
    p_ = mp_encode_map(p_, 11);
    str("exchange");
    p_ = mp_encode_map(p_, 2);
    str("name");
    str(market::to_string(e.exchange.name));
    str("market_type");
    str(market::to_string(e.exchange.market_type));
    str("api_key");
    str(e.api_key);
    str("order_id");
    str(e.order_id);
    str("symbol");
    str(e.symbol);
    str("quote_asset");
    str(e.quote_asset);
    str("price");
    decimal(e.price);
    str("qty");
    decimal(e.qty);
    str("pnl");
    decimal(e.pnl);
    str("fee");
    decimal(e.fee);
    str("side");
    str(e.side == TradeSide::Sell ? std::string_view("Sell") : std::string_view("Buy"));
    str("time");
    time_.clear();
    append_rfc3339(time_, e.time, SecondsFormat::AutoSi, true);
    str(time_);
  }

  char* end() const { return p_; }

 private:
  void str(std::string_view v) {
    p_ = mp_encode_strl(p_, static_cast<std::uint32_t>(v.size()));
    std::memcpy(p_, v.data(), v.size());
    p_ += v.size();
  }
  void decimal(const Decimal& v) {
    char buf[Decimal::kMaxTextLen];
    str(std::string_view(buf, v.write(buf)));
  }

  char* p_;
  std::string time_;
};

}  // namespace

std::string encode_trade_log_msgpack(const TradeLogEntries& entries) {
  std::size_t capacity = 16;
  for (const auto& e : entries) capacity += TradeLogPacker::bound(e);
  std::string out;
  out.resize_and_overwrite(capacity, [&entries](char* buf, std::size_t) {
    TradeLogPacker packer(buf);
    packer.root(entries.size());
    for (const auto& e : entries) packer.entry(e);
    return static_cast<std::size_t>(packer.end() - buf);
  });
  // (Not shrunk: the bytes are written to the file and dropped; the unused tail of the
  // reservation was never touched.)
  return out;
}

namespace {

// The save job's hold on the log: the shared list and the in-flight flag, cleared once the
// list is let go.
class SaveHold {
 public:
  SaveHold(std::shared_ptr<const TradeLogEntries> entries,
           std::shared_ptr<std::atomic<bool>> in_flight)
      : entries_(std::move(entries)), in_flight_(std::move(in_flight)) {
    in_flight_->store(true);
  }
  SaveHold(SaveHold&& other) noexcept = default;
  SaveHold& operator=(SaveHold&&) = delete;
  ~SaveHold() { release(); }

  std::expected<void, StoreError> save() {
    auto result = save_trade_log(*entries_);
    release();
    return result;
  }

 private:
  void release() {
    if (!in_flight_) return;
    entries_.reset();
    in_flight_->store(false);
    in_flight_.reset();
  }

  std::shared_ptr<const TradeLogEntries> entries_;
  std::shared_ptr<std::atomic<bool>> in_flight_;
};

}  // namespace

storage::SaveJob make_trade_log_save_job(const TradeLog& log) {
  return [hold = SaveHold(log.entries, log.save_in_flight)]() mutable { return hold.save(); };
}

void trim_trade_log(TradeLog& log) {
  const DateTime cutoff = retention_cutoff();
  if (log.entries->empty() || !(log.entries->front().time < cutoff)) return;
  auto& list = log.entries_for_change();
  auto end = std::partition_point(list.begin(), list.end(),
                                  [&](const TradeLogEntry& e) { return e.time < cutoff; });
  if (log.key_index) {
    for (auto it = list.begin(); it != end; ++it) log.key_index->erase(fill_record_from_live(*it));
  }
  list.erase(list.begin(), end);
  ++log.revision;
}

void build_trade_log_key_index(TradeLog& log) {
  TradeLogKeySet keys;
  keys.reserve(log.entries->size());
  for (const auto& e : *log.entries) keys.insert(fill_record_from_live(e));
  log.key_index = std::move(keys);
}

}  // namespace vantrell::core::storage::logs

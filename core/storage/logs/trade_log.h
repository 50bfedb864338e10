#pragma once
// "data/trade_log.msgpack": the user's own fills over 90 days, oldest first. The root is
// {"entries": [entry, ...]}; each entry a map of eleven fields (`fee` may be missing and then
// reads as zero). The legacy RON file "data/trade_log.ron" holds the same record and is read
// only to convert it (load_trade_log takes either path).
//
// In memory the entry list is shared with save jobs: a save takes a second handle on it and
// the log copies the list before changing it while another holder shares it
// (entries_for_change).
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "base/decimal/decimal.h"
#include "base/serde/codecs/date_time.h"
#include "base/serde/codecs/decimal.h"
#include "base/serde/record.h"
#include "base/time/date_time.h"
#include "core/market/exchange.h"
#include "core/order_book/types.h"
#include "core/storage/error.h"
#include "core/storage/io.h"
#include "core/storage/persist.h"

namespace vantrell::core::storage::logs {

using market::Exchange;
using storage::StoreError;

inline constexpr std::string_view kTradeLogPath = "data/trade_log.msgpack";
inline constexpr std::string_view kLegacyTradeLogPath = "data/trade_log.ron";

enum class TradeSide : std::uint8_t { Buy, Sell };
BOOST_DESCRIBE_ENUM(TradeSide, Buy, Sell)
inline void serde_record(serde::EnumBuilder<TradeSide>& e) {
  e.name("TradeSide");
}
TradeSide trade_side_of(order_book::Side side);

// One fill of the user's own orders.
struct TradeLogEntry {
  Exchange exchange;
  std::string api_key;
  std::string order_id;
  std::string symbol;
  std::string quote_asset;
  Decimal price;
  Decimal qty;
  Decimal pnl;  // zero when the fill report carried none
  Decimal fee;  // zero when the fill report carried none
  TradeSide side = TradeSide::Buy;
  DateTime time;
  friend bool operator==(const TradeLogEntry&, const TradeLogEntry&) = default;
};
BOOST_DESCRIBE_STRUCT(TradeLogEntry, (),
                      (exchange, api_key, order_id, symbol, quote_asset, price, qty, pnl, fee, side,
                       time))
inline void serde_record(serde::RecordBuilder<TradeLogEntry>& r) {
  r.name("TradeLogEntry");
  r.field(&TradeLogEntry::fee).defaulted();
}

// The stored form of the log: its entries only.
struct TradeLogFile {
  std::vector<TradeLogEntry> entries;
  friend bool operator==(const TradeLogFile&, const TradeLogFile&) = default;
};
BOOST_DESCRIBE_STRUCT(TradeLogFile, (), (entries))
inline void serde_record(serde::RecordBuilder<TradeLogFile>& r) {
  r.name("TradeLog");
  r.field(&TradeLogFile::entries).defaulted();
}

// The identity of an entry: account, order, time to the millisecond, quantity by value
// (1.5 equals 1.50) and side. Symbol, quote asset, price, pnl and fee are not part of it.
struct TradeLogKey {
  Exchange exchange;
  std::string api_key;
  std::string order_id;
  std::int64_t time_ms = 0;
  Decimal qty;
  TradeSide side = TradeSide::Buy;
  friend bool operator==(const TradeLogKey&, const TradeLogKey&) = default;
};

struct TradeLogKeyHash {
  std::size_t operator()(const TradeLogKey& key) const noexcept;
};

using TradeLogKeySet = std::unordered_set<TradeLogKey, TradeLogKeyHash>;
using TradeLogEntries = std::vector<TradeLogEntry>;

struct TradeLog {
  // Ascending by `time`; equal times in the order added. Never null.
  std::shared_ptr<TradeLogEntries> entries = std::make_shared<TradeLogEntries>();
  // The keys of the entries, once built (build_trade_log_key_index).
  std::optional<TradeLogKeySet> key_index;
  std::uint64_t revision = 0;  // +1 per trim that removed and per merge that changed
  std::optional<DateTime> latest_seen;
  // True while a save job holds the list; the tick leaves the log alone meanwhile.
  std::shared_ptr<std::atomic<bool>> save_in_flight = std::make_shared<std::atomic<bool>>(false);

  // The list for changing: copied first when another holder (a save job) shares it.
  TradeLogEntries& entries_for_change();
};

// The key of an entry.
TradeLogKey fill_record_from_live(const TradeLogEntry& entry);
// Whether the stored entry has the key.
bool fill_record_matches(const TradeLogEntry& entry, const TradeLogKey& key);
// The entries of the time-sorted list whose time in whole milliseconds is `time_ms`.
std::span<const TradeLogEntry> trade_log_time_range(std::span<const TradeLogEntry> entries,
                                                    std::int64_t time_ms);

// The store of "data/trade_log.msgpack" (its row of the store table), for the start-up's
// store rule.
const storage::Storage<TradeLogFile>& trade_log_store();

// The log stored at `relative_path` (its extension picks the format), with the runtime
// fields at their load state, or the error (a missing file: the not-found I/O error). Logs
// nothing.
std::expected<TradeLog, StoreError> load_trade_log(std::string_view relative_path);
// Writes the entries to "data/trade_log.msgpack". Logs nothing.
std::expected<void, StoreError> save_trade_log(const TradeLogEntries& entries);
// The MessagePack bytes of the file: the same bytes the generic writer gives for
// TradeLogFile{entries}, written by a writer of this one record (a long log is saved often
// and the generic writer walks the record's descriptors for every field of every entry).
std::string encode_trade_log_msgpack(const TradeLogEntries& entries);

// The save job of the persist target Data(TradeLog): it shares the entry list instead of
// copying it and holds `save_in_flight` true from now until it has written the file and let
// go of the list (also when it is dropped unrun).
storage::SaveJob make_trade_log_save_job(const TradeLog& log);

// Drops the leading entries older than now minus 90 days (found by binary search; one at the
// cut-off stays), with their keys from the index when it exists; raises `revision` once when
// it removed any. Copies the list first when it is shared.
void trim_trade_log(TradeLog& log);

// Builds `key_index` from the entries (equal keys held once).
void build_trade_log_key_index(TradeLog& log);

}  // namespace vantrell::core::storage::logs

namespace vantrell::core::storage {

// The trade log's MessagePack form goes through encode_trade_log_msgpack; reading and the
// legacy RON form stay with the serialization layer.
template <>
struct StoreCodec<logs::TradeLogFile> {
  static std::expected<logs::TradeLogFile, SerdeError> read(StorageFormat format,
                                                            std::string_view bytes) {
    return from_bytes<logs::TradeLogFile>(serde_format(format), bytes);
  }
  static std::expected<std::string, SerdeError> write(StorageFormat format,
                                                      const logs::TradeLogFile& value) {
    if (format == StorageFormat::MsgPack) return logs::encode_trade_log_msgpack(value.entries);
    return to_bytes(serde_format(format), value);
  }
  static const serde::TypeDesc& root_desc() { return serde::type_desc<logs::TradeLogFile>(); }
};

}  // namespace vantrell::core::storage

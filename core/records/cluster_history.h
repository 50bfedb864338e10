#pragma once
// The cluster-history service's reply: footprint cells (volumes and trade count at one
// price at one time).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/decimal/decimal.h"
#include "base/serde/codecs/decimal.h"
#include "base/serde/record.h"

namespace vantrell::core::records {

struct ClusterHistoryCell {
  std::int64_t t = 0;
  Decimal price;
  Decimal bid_vol;
  Decimal ask_vol;
  std::uint64_t trades = 0;
  friend bool operator==(const ClusterHistoryCell&, const ClusterHistoryCell&) = default;
};
BOOST_DESCRIBE_STRUCT(ClusterHistoryCell, (), (t, price, bid_vol, ask_vol, trades))
inline void serde_record(serde::RecordBuilder<ClusterHistoryCell>& r) {
  r.name("ClusterHistoryCell");
}

struct ClusterHistory {
  std::vector<ClusterHistoryCell> cells;
  std::optional<std::int64_t> last_ts_ms;
  std::optional<std::string> last_trade_id;
  bool truncated = false;
  friend bool operator==(const ClusterHistory&, const ClusterHistory&) = default;
};
BOOST_DESCRIBE_STRUCT(ClusterHistory, (), (cells, last_ts_ms, last_trade_id, truncated))
inline void serde_record(serde::RecordBuilder<ClusterHistory>& r) {
  r.name("ClusterHistory");
  r.field(&ClusterHistory::last_ts_ms).defaulted();
  r.field(&ClusterHistory::last_trade_id).defaulted();
  r.field(&ClusterHistory::truncated).defaulted();
}

}  // namespace vantrell::core::records

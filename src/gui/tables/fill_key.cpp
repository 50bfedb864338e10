#include "src/gui/tables/fill_key.h"

#include <functional>

namespace vantrell::gui::tables {

bool operator==(const FillKey& a, const FillKey& b) {
  return a.time_ms == b.time_ms && a.side == b.side && a.exchange == b.exchange && a.qty == b.qty &&
         a.api_key == b.api_key && a.order_id == b.order_id && a.trade_id == b.trade_id &&
         (a.trade_id || a.price == b.price);
}

std::size_t FillKeyHash::operator()(const FillKey& key) const noexcept {
  std::size_t h = std::hash<std::string>{}(key.api_key);
  auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
  mix(std::hash<std::string>{}(key.order_id));
  mix(std::hash<std::int64_t>{}(key.time_ms));
  mix(key.qty.hash());
  mix(std::hash<Exchange>{}(key.exchange));
  mix(static_cast<std::size_t>(key.side));
  mix(key.trade_id ? std::hash<std::string>{}(*key.trade_id) : key.price.hash());
  return h;
}

FillKey fill_record_from_live(const TradeLogEntry& entry) {
  return FillKey{.api_key = entry.api_key,
                 .order_id = entry.order_id,
                 .time_ms = entry.time.timestamp_millis(),
                 .qty = entry.qty,
                 .exchange = entry.exchange,
                 .side = entry.side,
                 .trade_id = entry.trade_id,
                 .price = entry.price};
}

bool fill_record_matches(const TradeLogEntry& entry, const FillKey& key) {
  return entry.exchange == key.exchange && entry.time.timestamp_millis() == key.time_ms &&
         entry.side == key.side && entry.qty == key.qty && entry.api_key == key.api_key &&
         entry.order_id == key.order_id && entry.trade_id == key.trade_id &&
         (entry.trade_id || entry.price == key.price);
}

}  // namespace vantrell::gui::tables

#include "core/alerts/price_alerts.h"

#include <fmt/format.h>

#include <algorithm>
#include <mutex>
#include <shared_mutex>
#include <utility>

#include "core/sound/player.h"
#include "core/storage/io.h"
#include "core/storage/store_table.h"

namespace vantrell::core::alerts {

std::string_view to_string(CrossDirection d) {
  return d == CrossDirection::Above ? "Above" : "Below";
}

bool alert_fires(const PriceLevel& level, const Decimal& previous, const Decimal& current) {
  const Decimal& l = level.price;
  if (level.direction == CrossDirection::Above) return previous < l && current >= l;
  return previous > l && current <= l;
}

namespace {

struct Snapshot {
  std::shared_mutex mutex;
  PriceAlertMap alerts;
};

Snapshot& snapshot() {
  static Snapshot* s = new Snapshot();  // lives until the process ends
  return *s;
}

}  // namespace

void publish_price_alerts(PriceAlertMap alerts) {
  auto& s = snapshot();
  {
    std::unique_lock lock(s.mutex);
    std::swap(s.alerts, alerts);
  }
  // The previous map is released here, outside the lock.
}

bool price_alerts_crossed(std::string_view symbol, const Decimal& previous,
                          const Decimal& current) {
  auto& s = snapshot();
  std::shared_lock lock(s.mutex);
  auto it = s.alerts.find(std::string(symbol));
  if (it == s.alerts.end()) return false;
  return std::any_of(it->second.begin(), it->second.end(), [&](const PriceLevel& level) {
    return alert_fires(level, previous, current);
  });
}

std::vector<PriceLevel> fire_price_alerts(PriceAlertMap& alerts, std::string_view symbol,
                                          const Decimal& previous, const Decimal& current) {
  std::vector<PriceLevel> fired;
  auto it = alerts.find(std::string(symbol));
  if (it == alerts.end()) return fired;
  auto& list = it->second;
  for (auto level = list.begin(); level != list.end();) {
    if (!alert_fires(*level, previous, current)) {
      ++level;
      continue;
    }
    fired.push_back(*level);
    if (level->one_shot) {
      level = list.erase(level);
    } else {
      ++level;
    }
  }
  if (list.empty()) alerts.erase(it);
  return fired;
}

PriceAlertNotice price_alert_notice(std::string_view symbol, const PriceLevel& fired) {
  return PriceAlertNotice{
      fmt::format("Price level — {}", symbol),
      fmt::format("{} crossed @ {}", to_string(fired.direction), fired.price.normalize())};
}

std::vector<PriceAlertNotice> evaluate_price_crossing(PriceAlertMap& alerts,
                                                      std::string_view symbol,
                                                      const Decimal& previous,
                                                      const Decimal& current) {
  std::vector<PriceAlertNotice> notices;
  for (const PriceLevel& level : fire_price_alerts(alerts, symbol, previous, current)) {
    sound::play_sound(sound::SoundKind::PriceLevelAlert);
    notices.push_back(price_alert_notice(symbol, level));
  }
  return notices;
}

namespace {

const storage::Storage<PriceLevels>& price_alerts_store() {
  static const storage::Storage<PriceLevels> store(storage::store_spec("price_alerts.ron"));
  return store;
}

}  // namespace

PriceLevels load_price_alerts() {
  return price_alerts_store().load();
}

std::expected<PriceLevels, storage::StoreError> try_load_price_alerts() {
  return price_alerts_store().try_load();
}

std::expected<void, storage::StoreError> save_price_alerts(const PriceLevels& value) {
  return price_alerts_store().save(value);
}

}  // namespace vantrell::core::alerts

#pragma once
// "price_alerts.ron": the user's price alerts, grouped under a text key that the price-alert
// store chooses.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/decimal/decimal.h"
#include "base/serde/codecs/decimal.h"
#include "base/serde/record.h"

namespace vantrell::core::records {

enum class CrossDirection { Above, Below };
BOOST_DESCRIBE_ENUM(CrossDirection, Above, Below)
inline void serde_record(serde::EnumBuilder<CrossDirection>& e) {
  e.name("CrossDirection");
}

struct PriceLevel {
  Decimal price;
  CrossDirection direction = CrossDirection::Above;
  std::optional<std::string> note;
  bool one_shot = false;
  friend bool operator==(const PriceLevel&, const PriceLevel&) = default;
};
BOOST_DESCRIBE_STRUCT(PriceLevel, (), (price, direction, note, one_shot))
inline void serde_record(serde::RecordBuilder<PriceLevel>& r) {
  r.name("PriceLevel");
}

struct PriceLevels {
  std::map<std::string, std::vector<PriceLevel>> levels;
  friend bool operator==(const PriceLevels&, const PriceLevels&) = default;
};
BOOST_DESCRIBE_STRUCT(PriceLevels, (), (levels))
inline void serde_record(serde::RecordBuilder<PriceLevels>& r) {
  r.name("PriceLevels");
}

}  // namespace vantrell::core::records

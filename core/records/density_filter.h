#pragma once
// The density screener's filter of one market section, and the scope holding both sections.
#include <string>
#include <utility>
#include <vector>

#include "base/serde/record.h"
#include "core/records/screener_marks.h"

namespace vantrell::core::records {

struct SectionFilter {
  std::vector<std::pair<Side, FilterMark>> side_marks;
  std::vector<std::pair<DensityStatus, FilterMark>> status_marks;
  std::vector<std::pair<DensityEventKind, FilterMark>> event_marks;
  std::string min_initial, max_initial, min_current, max_current, min_eaten, max_eaten,
      min_distance, max_distance, min_touch, max_touch, min_lifetime, max_lifetime;
  std::string avg_multiplier = "1";
  friend bool operator==(const SectionFilter&, const SectionFilter&) = default;
};
BOOST_DESCRIBE_STRUCT(SectionFilter, (),
                      (side_marks, status_marks, event_marks, min_initial, max_initial, min_current,
                       max_current, min_eaten, max_eaten, min_distance, max_distance, min_touch,
                       max_touch, min_lifetime, max_lifetime, avg_multiplier))
inline void serde_record(serde::RecordBuilder<SectionFilter>& r) {
  r.name("SectionFilter").all_defaulted();
  r.field(&SectionFilter::avg_multiplier).defaulted(std::string("1"));
}

struct MarketFiltersScope {
  SectionFilter futures;
  SectionFilter spot;
  friend bool operator==(const MarketFiltersScope&, const MarketFiltersScope&) = default;
};
BOOST_DESCRIBE_STRUCT(MarketFiltersScope, (), (futures, spot))
inline void serde_record(serde::RecordBuilder<MarketFiltersScope>& r) {
  r.name("MarketFilters").all_defaulted();
}

}  // namespace vantrell::core::records

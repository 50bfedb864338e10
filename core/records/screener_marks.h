#pragma once
// The screener's mark enums shared by the brash and density filters.
#include "base/serde/record.h"

namespace vantrell::core::records {

enum class FilterMark { Neutral, Include, Exclude };
BOOST_DESCRIBE_ENUM(FilterMark, Neutral, Include, Exclude)
inline void serde_record(serde::EnumBuilder<FilterMark>& e) {
  e.name("FilterMark").rename_all(serde::RenameRule::Lower);
}

enum class ActivityTag { Yorsh, NonYorsh, UniqueTicker, Flat, HasFutures };
BOOST_DESCRIBE_ENUM(ActivityTag, Yorsh, NonYorsh, UniqueTicker, Flat, HasFutures)
inline void serde_record(serde::EnumBuilder<ActivityTag>& e) {
  e.name("ActivityTag").rename_all(serde::RenameRule::Snake);
}

// The order-book side of a density.
enum class Side { Bid, Ask };
BOOST_DESCRIBE_ENUM(Side, Bid, Ask)
inline void serde_record(serde::EnumBuilder<Side>& e) {
  e.name("Side").rename_all(serde::RenameRule::Lower);
}

enum class DensityStatus { Alive, Reduced, Dead };
BOOST_DESCRIBE_ENUM(DensityStatus, Alive, Reduced, Dead)
inline void serde_record(serde::EnumBuilder<DensityStatus>& e) {
  e.name("DensityStatus").rename_all(serde::RenameRule::Lower);
}

enum class DensityEventKind { New, Update, Touched, Reduced, Dead, Reappeared };
BOOST_DESCRIBE_ENUM(DensityEventKind, New, Update, Touched, Reduced, Dead, Reappeared)
inline void serde_record(serde::EnumBuilder<DensityEventKind>& e) {
  e.name("DensityEventKind").rename_all(serde::RenameRule::Lower);
}

}  // namespace vantrell::core::records

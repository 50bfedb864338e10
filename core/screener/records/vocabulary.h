#pragma once
// The screener's vocabulary: the market section of an instrument, the book side, state and
// event of a density, the labels of an activity signal and the tri-state filter mark. Every
// format stores a value by the same lower-case text ("spot", "bid", "reappeared",
// "non_yorsh", "include"); MessagePack also takes the declaration index.
#include "core/records/screener_marks.h"

namespace vantrell::core::screener::records {

// The market section of an instrument: spot, futures.
enum class Market { Spot, Futures };
BOOST_DESCRIBE_ENUM(Market, Spot, Futures)
inline void serde_record(serde::EnumBuilder<Market>& e) {
  e.name("Market").rename_all(serde::RenameRule::Lower);
}

using Side = core::records::Side;                    // bid, ask
using DensityStatus = core::records::DensityStatus;  // alive, reduced, dead
using DensityEventKind = core::records::DensityEventKind;
using ActivityTag = core::records::ActivityTag;
using FilterMark = core::records::FilterMark;

}  // namespace vantrell::core::screener::records

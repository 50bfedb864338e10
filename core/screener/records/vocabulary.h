#pragma once
// The screener's vocabulary: the market section of an instrument, the book side, state and
// event of a density, the labels of an activity signal and the tri-state filter mark. Every
// format stores a value by the same lower-case text ("spot", "bid", "reappeared",
// "non_yorsh", "include"); MessagePack also takes the declaration index.
#include "core/records/screener_marks.h"
#include "core/storage/stores/screener_defaults.h"

namespace vantrell::core::screener::records {

using Market = core::storage::stores::ScreenerMarket;  // spot, futures
using Side = core::records::Side;                      // bid, ask
using DensityStatus = core::records::DensityStatus;    // alive, reduced, dead
using DensityEventKind = core::records::DensityEventKind;
using ActivityTag = core::records::ActivityTag;
using FilterMark = core::records::FilterMark;

}  // namespace vantrell::core::screener::records

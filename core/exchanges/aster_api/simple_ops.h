#pragma once
// What the Aster adapter answers from its own state: its time frames and the symbols of a
// trade-history request that it knows.
#include <span>
#include <string>
#include <vector>

#include "core/market/symbol.h"
#include "core/market/time_frame.h"

namespace vantrell::core::exchanges::aster_api {

// 1, 3, 5, 15 and 30 minutes; 1, 2, 4, 6, 8 and 12 hours; 1 and 3 days; 1 week.
std::span<const market::TimeFrame> aster_supported_timeframes() noexcept;

// The requested symbols that the adapter's symbol list holds, in the requested order (none
// when the adapter has no symbols yet).
std::vector<std::string> known_history_symbols(std::vector<std::string> requested,
                                               std::span<const market::Symbol> adapter_symbols);

}  // namespace vantrell::core::exchanges::aster_api

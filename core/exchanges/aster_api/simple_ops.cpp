#include "core/exchanges/aster_api/simple_ops.h"

#include <algorithm>
#include <array>

namespace vantrell::core::exchanges::aster_api {

namespace {
using market::TimeFrame;
using market::TimeUnit;
constexpr std::array<TimeFrame, 14> kTimeFrames = {{
    {TimeUnit::Minute, 1},
    {TimeUnit::Minute, 3},
    {TimeUnit::Minute, 5},
    {TimeUnit::Minute, 15},
    {TimeUnit::Minute, 30},
    {TimeUnit::Hour, 1},
    {TimeUnit::Hour, 2},
    {TimeUnit::Hour, 4},
    {TimeUnit::Hour, 6},
    {TimeUnit::Hour, 8},
    {TimeUnit::Hour, 12},
    {TimeUnit::Day, 1},
    {TimeUnit::Day, 3},
    {TimeUnit::Week, 1},
}};
}  // namespace

std::span<const market::TimeFrame> aster_supported_timeframes() noexcept {
  return kTimeFrames;
}

std::vector<std::string> known_history_symbols(std::vector<std::string> requested,
                                               std::span<const market::Symbol> adapter_symbols) {
  std::erase_if(requested, [&](const std::string& name) {
    return std::none_of(adapter_symbols.begin(), adapter_symbols.end(),
                        [&](const market::Symbol& s) { return s.symbol == name; });
  });
  return requested;
}

}  // namespace vantrell::core::exchanges::aster_api

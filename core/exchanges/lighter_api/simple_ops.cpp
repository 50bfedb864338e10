#include "core/exchanges/lighter_api/simple_ops.h"

#include <array>

namespace vantrell::core::exchanges::lighter_api {

namespace {
using market::TimeFrame;
using market::TimeUnit;
constexpr std::array<TimeFrame, 7> kTimeFrames = {{
    {TimeUnit::Minute, 1},
    {TimeUnit::Minute, 5},
    {TimeUnit::Minute, 15},
    {TimeUnit::Minute, 30},
    {TimeUnit::Hour, 1},
    {TimeUnit::Hour, 4},
    {TimeUnit::Day, 1},
}};
}  // namespace

std::span<const market::TimeFrame> lighter_supported_timeframes() noexcept {
  return kTimeFrames;
}

std::vector<std::pair<std::string, bool>> lighter_connection_states(
    std::mutex& list_mutex, std::span<const LighterSession> sessions) {
  std::lock_guard lock(list_mutex);
  std::vector<std::pair<std::string, bool>> out;
  out.reserve(sessions.size());
  for (const auto& s : sessions) {
    out.emplace_back(s.api_key, s.connected->load(std::memory_order_acquire));
  }
  return out;
}

std::optional<account::AccountSnapshot> take_lighter_account_state(LighterAccountStates& states,
                                                                   std::string_view api_key) {
  std::lock_guard lock(states.mutex);
  auto it = states.by_key.find(std::string(api_key));
  if (it == states.by_key.end() || !it->second.dirty) return std::nullopt;
  it->second.dirty = false;
  return it->second.snapshot;
}

std::optional<std::uint32_t> funding_market_index(
    market::MarketType market_type,
    const std::unordered_map<std::string, std::uint32_t>& market_by_symbol,
    std::string_view symbol) {
  if (market_type != market::MarketType::Futures) return std::nullopt;
  auto it = market_by_symbol.find(std::string(symbol));
  if (it == market_by_symbol.end()) return std::nullopt;
  return it->second;
}

std::optional<LighterFunding> lighter_funding(const Decimal& reported, DateTime now) {
  auto hourly = reported.checked_div(Decimal(8));
  if (!hourly) return std::nullopt;
  const std::int64_t secs = now.timestamp();
  std::int64_t hour = secs / 3600;
  if (secs % 3600 < 0) --hour;  // round towards the past before the epoch
  const std::int64_t next_hour = (hour + 1) * 3600;
  auto next = DateTime::from_timestamp(next_hour);
  if (!next) return std::nullopt;
  return LighterFunding{hourly->round_dp(8, RoundingMode::HalfEven), *next};
}

std::optional<Decimal> json_value_to_decimal(const JsonValue& value) {
  switch (value.type()) {
    case JsonValue::Type::String: {
      auto d = Decimal::from_str(value.as_string());
      if (!d) return std::nullopt;
      return *d;
    }
    case JsonValue::Type::Int:
      return Decimal(value.as_int());
    case JsonValue::Type::UInt:
      return Decimal(value.as_uint());
    case JsonValue::Type::Float: {
      auto d = Decimal::from_f64_plain(value.as_double());
      if (!d) return std::nullopt;
      return *d;
    }
    default:
      return std::nullopt;
  }
}

}  // namespace vantrell::core::exchanges::lighter_api

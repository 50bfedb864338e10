#pragma once
// What the Lighter adapter answers from its own state: time frames, account-state takes
// (the states live apart from the sessions, each with a dirty mark), connection states, the
// funding rate of a market and the decimal reader of its trade stream.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/decimal/decimal.h"
#include "base/serde/json_value.h"
#include "base/time/date_time.h"
#include "core/account/snapshot.h"
#include "core/market/exchange.h"
#include "core/market/time_frame.h"

namespace vantrell::core::exchanges::lighter_api {

// 1, 5, 15 and 30 minutes; 1 and 4 hours; 1 day.
std::span<const market::TimeFrame> lighter_supported_timeframes() noexcept;

// One signed-in account: its key, account index, API-key slot and flags.
struct LighterSession {
  std::string api_key;
  std::int64_t account_index = 0;
  std::uint8_t key_slot = 0;
  std::shared_ptr<std::atomic<bool>> connected = std::make_shared<std::atomic<bool>>(false);
  std::shared_ptr<std::atomic<bool>> auth_changed = std::make_shared<std::atomic<bool>>(false);
};
inline std::atomic<bool>& auth_flag_of(const LighterSession& s) {
  return *s.auth_changed;
}

// Per session, in list order: its key and its connected flag.
std::vector<std::pair<std::string, bool>> lighter_connection_states(
    std::mutex& list_mutex, std::span<const LighterSession> sessions);

// The account states by API key; `dirty` is set by the account polling and streams.
struct LighterAccountState {
  account::AccountSnapshot snapshot;
  bool dirty = false;
};
struct LighterAccountStates {
  std::mutex mutex;
  std::unordered_map<std::string, LighterAccountState> by_key;
};

// A copy of the key's state when its dirty mark was set (the mark is cleared), else none.
std::optional<account::AccountSnapshot> take_lighter_account_state(LighterAccountStates& states,
                                                                   std::string_view api_key);

// The market index of a funding-rate request: none for a spot adapter or an unknown symbol
// (the operation answers nothing without a request).
std::optional<std::uint32_t> funding_market_index(
    market::MarketType market_type,
    const std::unordered_map<std::string, std::uint32_t>& market_by_symbol,
    std::string_view symbol);

// Lighter's reported funding rate per 8 hours as the hourly rate shown: divided by 8 and
// rounded to 8 decimal places, halves to even; the next funding is the next whole UTC hour
// after `now`. None when the division overflows.
struct LighterFunding {
  Decimal rate;
  DateTime next_funding_time;
};
std::optional<LighterFunding> lighter_funding(const Decimal& reported, DateTime now);

// A decimal from a JSON value of Lighter's trade stream: a text read as a plain decimal; a
// number through its shortest plain text (0.1 gives 0.1); integers exactly; anything else, or
// a text or number that is no decimal, gives none.
std::optional<Decimal> json_value_to_decimal(const JsonValue& value);

}  // namespace vantrell::core::exchanges::lighter_api

#pragma once
// One connection of an account's "Order commands" stream: the WebSocket API connection that
// carries the account's order requests. While it is up the account's OrderChannel holds its
// sender; every reply goes to the channel (confirm, rename, remove, reversals); silence past
// the idle limit ends the connection, and whatever way it ends, the sender is cleared so that
// later orders are reported as not sent rather than queued into a dead connection.
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "base/async/async.h"
#include "core/exchanges/binance_api/order_commands.h"
#include "core/stream/env.h"
#include "core/stream/runner.h"

namespace vantrell::exchanges::binance {
struct BinanceAuth;
}

namespace vantrell::core::exchanges::binance_api {

inline constexpr std::chrono::seconds kOrderCommandIdleLimit{60};
// An order sent over the connection that has no answer after this long is "unknown" and is
// asked for by a status query (OrderChannel::expire_unanswered); checked every second.
inline constexpr std::chrono::seconds kOrderAnswerDeadline{5};
inline constexpr std::chrono::seconds kOrderAnswerCheckPeriod{1};

// `url` is the market's WebSocket API address (spot ".../ws-api/v3", futures ".../ws-fapi/v1").
// Ends only with an error ("Connection closed" when the server closes).
Awaitable<stream::ConnectionResult> run_order_command_connection(
    std::shared_ptr<OrderChannel> channel, std::string url,
    std::shared_ptr<const ::vantrell::exchanges::binance::BinanceAuth> auth, stream::StreamEnv env,
    stream::Duration idle_limit = kOrderCommandIdleLimit,
    std::function<void()> on_connected = nullptr);

}  // namespace vantrell::core::exchanges::binance_api

#pragma once
// The sign-in coroutines of the Binance adapter (sessions.h holds the session list they fill).
#include <memory>
#include <string>
#include <vector>

#include "base/async/async.h"
#include "core/exchanges/binance_api/adapter.h"
#include "core/exchanges/binance_api/sessions.h"

namespace vantrell::core::exchanges::binance_api {

// The session preparation: the account's REST client with its server-clock measurement, then
// the session with both streams running. A failed measurement starts nothing.
Awaitable<ApiResult<BinanceSession>> prepare_session(SessionStart start, Connection connection);

// prepare_auth's body: refuses a key that has a session ("API key already exists", nothing
// started), prepares the session, checks the credentials (a signed REST probe, then the
// WebSocket API) and keeps the session in `prepared` (a failed check releases it).
Awaitable<ApiResult<void>> prepare_sign_in(
    SessionStart start, Connection connection, SharedSessions sessions,
    std::shared_ptr<common::PreparedAuth<BinanceSession>> prepared);

// The start-up sign-in of the stored connections: the first connection of each key, all at
// once; each failure logged ("Failed to initialize auth"), the successes merged; then
// "Auths initialized" with the number of successes.
Awaitable<void> init_auths(SessionStart start, std::vector<Connection> connections,
                           SharedSessions sessions, std::string exchange_text);

}  // namespace vantrell::core::exchanges::binance_api

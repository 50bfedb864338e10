#pragma once
// Signed-in Binance accounts: the session record, the adapter's shared list of them with the
// keys the user removed, the sign-in shared by prepare_auth and the stored connections at
// start-up, and the reads the GUI makes (account_session, take_account_snapshot).
//
// Per API key: none -> (prepare_auth) prepared -> (add_auth) active -> (remove_auth) removed.
// A stored connection goes from none to active through the start-up sign-in, unless the user
// removed or added the key meanwhile (the user's state stands). A session's streams run from
// its preparation until its record is released.
//
// Lock order: the list, then one session slot at a time; the prepared slot is never held with
// the list.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/account/registry.h"
#include "core/exchanges/api/exchange_api.h"
#include "core/exchanges/binance_api/order_commands.h"
#include "core/exchanges/binance_api/user_data.h"
#include "core/exchanges/common/account_state.h"
#include "core/exchanges/common/sessions.h"
#include "core/exchanges/common/unconfirmed_orders.h"

namespace vantrell::exchanges::binance {
struct BinanceAuth;
}
namespace vantrell::exchange_core {
class ProxyClientCache;
}

namespace vantrell::core::exchanges::binance_api {

// One signed-in account (adapter.h). Copies share every handle; the streams stop when the
// last copy of their handle goes.
struct BinanceSession;

// The adapter's signed-in accounts.
struct BinanceSessionList {
  mutable std::mutex mutex;
  std::vector<BinanceSession> sessions;
  // Keys remove_auth removed and add_auth has not added again: a start-up sign-in still
  // running for one of them is dropped.
  std::set<std::string, std::less<>> removed;
  std::atomic<bool> auth_changed{false};
};
using SharedSessions = std::shared_ptr<BinanceSessionList>;

// "API key already exists"
inline constexpr std::string_view kApiKeyExists = "API key already exists";

std::optional<BinanceSession> find_session(const BinanceSessionList& list,
                                           std::string_view api_key);
bool has_session(const BinanceSessionList& list, std::string_view api_key);

// What a stopped session shows: its user-data slot and its order-command stream stale with
// their flags raised, and its order channel closed (later orders are reported as not sent).
void shut_down_session(const BinanceSession& session);

// add_auth's step: the key is no longer removed, its active sessions are shut down and
// replaced by `session`; raises the auth-changed flag. The replaced sessions are released
// after the lock.
void install_session(BinanceSessionList& list, BinanceSession session);
// remove_auth: marks the key removed and shuts down and releases its sessions. True when a
// session went (the auth-changed flag is raised then).
bool remove_sessions(BinanceSessionList& list, std::string_view api_key);
// The start-up sign-in's merge, in order: a session whose key was removed meanwhile or that
// already has one (the user added it) is released, the others are appended. Raises the
// auth-changed flag, also for an empty list. Returns how many were appended.
std::size_t merge_startup_sessions(BinanceSessionList& list, std::vector<BinanceSession> sessions);

// Everything a session's streams and orders share with the adapter (the sign-in coroutines
// are in sign_in.h).
struct SessionStart {
  MarketType market = MarketType::Spot;
  std::shared_ptr<exchange_core::ProxyClientCache> client;
  account::RegistryHandle registry;
  std::shared_ptr<common::PendingAccountEvents> events;
  // Hands the symbols of an account's positions to the book-ticker stream; may be empty.
  std::function<void(std::vector<std::string>)> follow_position_symbols;
  // Whether the two streams start (off in tests that drive a session by hand).
  bool start_streams = true;
};

// The session of an account whose credentials are ready: its order channel and, when a runtime
// runs, its "User data" and "Order commands" streams.
BinanceSession open_session(
    const SessionStart& start, std::string api_key,
    std::shared_ptr<const ::vantrell::exchanges::binance::BinanceAuth> auth);

// account_session: the handles of the key's user-data record, or none without a session.
std::optional<AccountSessionHandles> session_handles(const BinanceSessionList& list,
                                                     std::string_view api_key,
                                                     const account::RegistryHandle& registry);

// take_account_snapshot: the change copy of the key's record when it changed and its slot is
// free now (never waits for the stream). A key without a session gives none. The adapter then
// starts the position-close clean-up of the orders the key's books queued.
std::optional<account::AccountSnapshot> take_account_update(const BinanceSessionList& list,
                                                            std::string_view api_key);

}  // namespace vantrell::core::exchanges::binance_api

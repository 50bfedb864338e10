#pragma once
// Operations that the wallet-key adapters (Hyperliquid, Aster, Lighter) answer at once from
// their session list: account-state takes, auth-change takes, keys, connection states and the
// millisecond window of the history requests. Header-only templates over the adapter's own
// session type; no lock here is ever held while another is awaited.
//
// A Hyperliquid or Aster session holds its key, its credentials and four shared handles:
// the auth-changed flag, the connected flag, the account-changed flag and the account-state
// cell (`WalletSessionHandles`).
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/time/date_time.h"
#include "core/account/snapshot.h"

namespace vantrell::core::exchanges::common::simple_ops {

struct WalletSessionHandles {
  std::shared_ptr<std::atomic<bool>> auth_changed = std::make_shared<std::atomic<bool>>(false);
  std::shared_ptr<std::atomic<bool>> connected = std::make_shared<std::atomic<bool>>(false);
  std::shared_ptr<std::atomic<bool>> account_changed = std::make_shared<std::atomic<bool>>(false);
  std::shared_ptr<account::AccountStore> account = std::make_shared<account::AccountStore>();
};

template <class Credentials>
struct WalletSession {
  std::string api_key;
  Credentials credentials;
  WalletSessionHandles handles;
};

// The session list of an adapter, in the order sessions were added, behind one mutex.
template <class Credentials>
struct WalletSessions {
  mutable std::mutex mutex;
  std::vector<WalletSession<Credentials>> sessions;

  // A copy of the first session with exactly this key.
  std::optional<WalletSession<Credentials>> find(std::string_view api_key) const {
    std::lock_guard lock(mutex);
    for (const auto& s : sessions) {
      if (s.api_key == api_key) return s;
    }
    return std::nullopt;
  }
};

// take_account_state: the first session with the key; nothing when its account-changed flag
// is clear, or when its cell is locked elsewhere right now (the flag stays set for a later
// call). Holding the cell, the flag is swapped to false and a copy of the state answered when
// the flag was still set and the cell holds a state.
template <class Credentials>
std::optional<account::AccountSnapshot> take_wallet_account_state(
    const WalletSessions<Credentials>& list, std::string_view api_key) {
  std::lock_guard list_lock(list.mutex);
  for (const auto& session : list.sessions) {
    if (session.api_key != api_key) continue;
    const WalletSessionHandles& h = session.handles;
    if (!h.account_changed->load(std::memory_order_acquire)) return std::nullopt;
    std::unique_lock cell(h.account->mutex, std::try_to_lock);
    if (!cell.owns_lock()) return std::nullopt;
    const bool was_set = h.account_changed->exchange(false, std::memory_order_acq_rel);
    if (!was_set || !h.account->snapshot) return std::nullopt;
    return h.account->snapshot;
  }
  return std::nullopt;
}

template <class Credentials>
std::atomic<bool>& auth_flag_of(const WalletSession<Credentials>& s) {
  return *s.handles.auth_changed;
}

// take_auth_changes: clears the adapter-wide flag and every session's flag (`auth_flag_of`,
// found by argument-dependent lookup) (all of them, also
// after one was found set); true when any was set.
template <class Session>
bool take_auth_changes(std::atomic<bool>& adapter_flag, std::mutex& list_mutex,
                       std::span<const Session> sessions) {
  bool any = adapter_flag.exchange(false, std::memory_order_acq_rel);
  std::lock_guard lock(list_mutex);
  for (const auto& s : sessions) {
    if (auth_flag_of(s).exchange(false, std::memory_order_acq_rel)) any = true;
  }
  return any;
}

template <class Credentials>
bool take_wallet_auth_changes(std::atomic<bool>& adapter_flag, WalletSessions<Credentials>& list) {
  return take_auth_changes<WalletSession<Credentials>>(
      adapter_flag, list.mutex, std::span<const WalletSession<Credentials>>(list.sessions));
}

// The keys of all sessions, in list order.
template <class Credentials>
std::vector<std::string> wallet_api_keys(const WalletSessions<Credentials>& list) {
  std::lock_guard lock(list.mutex);
  std::vector<std::string> keys;
  keys.reserve(list.sessions.size());
  for (const auto& s : list.sessions) keys.push_back(s.api_key);
  return keys;
}

// Per session, in list order: its key and whether its account-state cell holds a state (each
// cell's lock is taken briefly).
template <class Credentials>
std::vector<std::pair<std::string, bool>> wallet_connection_states(
    const WalletSessions<Credentials>& list) {
  std::lock_guard lock(list.mutex);
  std::vector<std::pair<std::string, bool>> out;
  out.reserve(list.sessions.size());
  for (const auto& s : list.sessions) {
    std::lock_guard cell(s.handles.account->mutex);
    out.emplace_back(s.api_key, s.handles.account->snapshot.has_value());
  }
  return out;
}

// New references to the four handles of the session with the key.
template <class Credentials>
std::optional<WalletSessionHandles> wallet_account_session(const WalletSessions<Credentials>& list,
                                                           std::string_view api_key) {
  auto session = list.find(api_key);
  if (!session) return std::nullopt;
  return session->handles;
}

// The window of a history request in milliseconds since the Unix epoch, both ends rounded
// down: from `since` to `now` (the time the operation was called, not when its task runs).
struct MillisWindow {
  std::int64_t start_ms = 0;
  std::int64_t end_ms = 0;
  friend bool operator==(const MillisWindow&, const MillisWindow&) = default;
};
inline MillisWindow history_window(DateTime since, DateTime now) {
  return {since.timestamp_millis(), now.timestamp_millis()};
}

}  // namespace vantrell::core::exchanges::common::simple_ops

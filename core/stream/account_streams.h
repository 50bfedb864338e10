#pragma once
// The two private streams of a signed-in account, "User data" and "Order commands", and the
// adapter's queries over its signed-in accounts. They are the only streams that notify the
// user (a sound and a recent event when a stream is lost, another pair when it is up again).
// The account is connected for the GUI while both streams are Live.
//
// Lock order: the account list first, then one stream slot at a time.
#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/market/exchange.h"
#include "core/stream/start.h"

namespace vantrell::core::stream {

inline constexpr std::string_view kUserDataStream = "User data";
inline constexpr std::string_view kOrderCommandsStream = "Order commands";

// The two stream handles of one account.
template <class UserData, class OrderCommands>
struct AccountStreamHandles {
  StreamHandle<UserData> user_data;
  StreamHandle<OrderCommands> order_commands;
};

// What starting the two streams of an account takes. The connections get their stream's typed
// cells; they set Live when connected and end with an error when the connection is lost.
template <class UserData, class OrderCommands>
struct AccountStreamsStart {
  std::string api_key;
  market::Exchange exchange;
  ProxySource proxy;
  std::function<Awaitable<ConnectionResult>(const StreamControl<UserData>&, const StreamEnv&)>
      user_data_connection;
  std::function<Awaitable<ConnectionResult>(const StreamControl<OrderCommands>&, const StreamEnv&)>
      order_command_connection;
  std::string user_data_name = std::string(kUserDataStream);
  std::string order_commands_name = std::string(kOrderCommandsStream);
  RetryPolicy policy = RetryPolicy::standard();
  StreamEnv env = StreamEnv::system();
  Runtime* runtime = nullptr;  // the current runtime when null
};

namespace account_detail {

template <class T>
std::shared_ptr<StreamKind> account_kind(
    std::string name, StreamControl<T> control,
    std::function<Awaitable<ConnectionResult>(const StreamControl<T>&, const StreamEnv&)> connect,
    std::function<std::string()> describe) {
  return make_stream_kind(StreamKindFns{
      .stream_type = std::move(name),
      .span_fields = {},
      .run_connection = [control = std::move(control), connect = std::move(connect)](
                            const StreamCells&,
                            const StreamEnv& env) { return connect(control, env); },
      .describe = std::move(describe),
      .notifies = true,
  });
}

}  // namespace account_detail

// Starts "User data" and then "Order commands" with fresh cells; the span's `exchange` field
// is the account's description with the key shortened to a prefix, the notices show
// describe_account_connection(). Run it once the account's REST client is ready; when that
// set-up fails, start nothing.
template <class UserData, class OrderCommands>
AccountStreamHandles<UserData, OrderCommands> start_account_streams(
    AccountStreamsStart<UserData, OrderCommands> start) {
  auto describe = [exchange = start.exchange, key = start.api_key, proxy = start.proxy] {
    return describe_account_connection(exchange, key, proxy);
  };
  const std::string span_text =
      describe_account_connection_for_log(start.exchange, start.api_key, start.proxy);

  auto user_data = new_stream_control<UserData>();
  auto user_kind = account_detail::account_kind<UserData>(
      start.user_data_name, user_data, std::move(start.user_data_connection), describe);
  auto user_handle = start_stream(std::move(user_kind), user_data, start.policy, span_text,
                                  start.env, start.runtime);

  auto commands = new_stream_control<OrderCommands>();
  auto commands_kind = account_detail::account_kind<OrderCommands>(
      start.order_commands_name, commands, std::move(start.order_command_connection), describe);
  auto commands_handle = start_stream(std::move(commands_kind), commands, start.policy, span_text,
                                      start.env, start.runtime);
  return {std::move(user_handle), std::move(commands_handle)};
}

// A list of pending items with a changed flag: producers push under the lock and raise the
// flag; the GUI takes the whole list only when the flag was set.
template <class T>
class PendingEvents {
 public:
  void push(T item) {
    {
      std::lock_guard lock(mutex_);
      items_.push_back(std::move(item));
    }
    flag_.store(true, std::memory_order_release);
  }
  // Clears the flag; when it was set, takes the whole list (leaving it empty), otherwise
  // answers an empty list without taking the lock.
  std::vector<T> take() {
    if (!flag_.exchange(false, std::memory_order_acq_rel)) return {};
    std::lock_guard lock(mutex_);
    return std::exchange(items_, {});
  }

 private:
  std::mutex mutex_;
  std::vector<T> items_;
  std::atomic<bool> flag_{false};
};

// The signed-in accounts of an adapter. A session is any record with `api_key`,
// `streams.user_data` and `streams.order_commands` (AccountStreamHandles) plus what the
// adapter keeps beside them.
template <class Session>
class AccountSessions {
 public:
  // Appends a signed-in account and raises the auth-changed flag.
  void add(Session session) {
    {
      std::lock_guard lock(mutex_);
      sessions_.push_back(std::move(session));
    }
    auth_changed_.store(true, std::memory_order_release);
  }

  // The API keys of the signed-in accounts, in list order.
  std::vector<std::string> api_keys() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> keys;
    keys.reserve(sessions_.size());
    for (const auto& s : sessions_) keys.push_back(s.api_key);
    return keys;
  }

  // For each account its key and whether both of its streams are Live (the order-command
  // status is read only when the user-data status is Live).
  std::vector<std::pair<std::string, bool>> connection_states() const {
    std::lock_guard lock(mutex_);
    std::vector<std::pair<std::string, bool>> states;
    states.reserve(sessions_.size());
    for (const auto& s : sessions_) {
      bool connected = s.streams.user_data.control().status() == StreamStatus::Live &&
                       s.streams.order_commands.control().status() == StreamStatus::Live;
      states.emplace_back(s.api_key, connected);
    }
    return states;
  }

  // Clears the adapter's auth-changed flag and the status_changed flags of both streams of
  // every account, each by an atomic swap; true when any was set.
  bool take_auth_changes() {
    bool any = auth_changed_.exchange(false, std::memory_order_acq_rel);
    std::lock_guard lock(mutex_);
    for (const auto& s : sessions_) {
      any = s.streams.user_data.control().take_status_changed() || any;
      any = s.streams.order_commands.control().take_status_changed() || any;
    }
    return any;
  }

  void raise_auth_changed() { auth_changed_.store(true, std::memory_order_release); }

  // Removes every session of the key: both streams are marked Stale as at a failure (status,
  // `updated`, `status_changed`, redraw) and then dropped, which stops both tasks silently.
  // No notice is recorded. Raises the auth-changed flag when a session was removed.
  bool remove(std::string_view api_key) {
    std::vector<Session> removed;
    {
      std::lock_guard lock(mutex_);
      for (auto it = sessions_.begin(); it != sessions_.end();) {
        if (it->api_key == api_key) {
          it->streams.user_data.control().cells().mark_stale_and_notify();
          it->streams.order_commands.control().cells().mark_stale_and_notify();
          removed.push_back(std::move(*it));
          it = sessions_.erase(it);
        } else {
          ++it;
        }
      }
    }
    if (removed.empty()) return false;
    removed.clear();  // drops the handles: both tasks are aborted
    auth_changed_.store(true, std::memory_order_release);
    return true;
  }

  // Runs fn(const Session&) for the first session of the key under the list's lock (to clone
  // the cells an order-book stream needs); false when there is none.
  template <class F>
  bool with_session(std::string_view api_key, F&& fn) const {
    std::lock_guard lock(mutex_);
    for (const auto& s : sessions_) {
      if (s.api_key == api_key) {
        std::forward<F>(fn)(s);
        return true;
      }
    }
    return false;
  }

  std::size_t size() const {
    std::lock_guard lock(mutex_);
    return sessions_.size();
  }

 private:
  mutable std::mutex mutex_;
  std::vector<Session> sessions_;
  std::atomic<bool> auth_changed_{false};
};

}  // namespace vantrell::core::stream

#pragma once
// The user-data stream template every exchange's private stream fills in. Per connection:
//
//   1. the exchange opens its private connection (its own code);
//   2. it loads the account over REST and builds a complete record (every part marked);
//      `publish_initial` publishes it into the "User data" slot and merges it into the
//      account's books;
//   3. each event is applied by `apply_event(fn)`: under the slot's lock, only while the slot
//      is live, `fn(record)` edits the record; the change is merged into the books after the
//      lock is released, then `updated` is raised;
//   4. when the connection ends (error or close), `on_disconnected` empties the account's
//      orders and position in its books so nothing stale is shown as live, and marks the
//      slot stale; the next connection publishes a fresh record.
//
// Lock order: the slot's lock is released before the registry is touched (the record is
// copied under it first).
#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "core/account/registry.h"
#include "core/exchanges/common/account_state.h"

namespace vantrell::core::exchanges::common {

// Trades kept by a user-data stream: when a new fill arrives with this many or more stored,
// the oldest go so that the newest kUserDataTradesKeep remain (before the append).
inline constexpr std::size_t kUserDataTradesLimit = 2000;
inline constexpr std::size_t kUserDataTradesKeep = 1000;

// Appends a fill with the cap above.
void append_account_fill(AccountSnapshot& state, account::AccountFill fill);

class UserDataDriver {
 public:
  UserDataDriver(UserDataControl control, account::RegistryHandle registry,
                 std::string account_key);

  // Publishes and merges `complete`, unless the session was stopped (see set_stopped_flag);
  // answers whether it did.
  bool publish_initial(AccountSnapshot complete);

  // The session's stop flag. Its owner sets it before it marks the slot ended; a connection
  // that is still loading when its session stops then publishes nothing (checked under the
  // slot's lock), so a removed account's slot stays ended and its books stay empty.
  void set_stopped_flag(std::shared_ptr<const std::atomic<bool>> stopped) {
    stopped_ = std::move(stopped);
  }

  // Applies one event; false (nothing changed) while the slot is not live.
  template <class Fn>
  bool apply_event(Fn&& fn) {
    std::optional<AccountSnapshot> merged;
    {
      auto guard = control_.slot->lock();
      if (guard.status() != stream::StreamStatus::Live || !guard.value()) return false;
      std::forward<Fn>(fn)(*guard.value());
      merged = *guard.value();
    }
    merge_into_books(*merged);
    control_.raise_updated();
    return true;
  }

  void on_disconnected();

  const UserDataControl& control() const { return control_; }
  const std::string& account_key() const { return account_key_; }

 private:
  void merge_into_books(const AccountSnapshot& state);

  bool stopped() const { return stopped_ && stopped_->load(std::memory_order_acquire); }

  UserDataControl control_;
  account::RegistryHandle registry_;
  std::string account_key_;
  std::shared_ptr<const std::atomic<bool>> stopped_;
};

}  // namespace vantrell::core::exchanges::common

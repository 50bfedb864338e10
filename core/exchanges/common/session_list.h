#pragma once
// An adapter's signed-in accounts, the same for every exchange: the list of sessions (one per
// API key), the keys the user removed (a start-up sign-in still running for one of them is
// dropped) and the flag the GUI takes when the list changed.
//
// A Session is any copyable record with an `api_key` text; `shut_down(const Session&)` stops
// what a session runs (its streams turn stale, its order channel closes). Replaced and removed
// sessions are released after the lock, so their streams stop outside it.
//
// Lock order: the list, then one session's slots; the prepared slot (PreparedAuth) is never
// held with the list.
#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vantrell::core::exchanges::common {

template <class Session>
class SessionList {
 public:
  using ShutDown = std::function<void(const Session&)>;
  explicit SessionList(ShutDown shut_down) : shut_down_(std::move(shut_down)) {}

  std::optional<Session> find(std::string_view api_key) const {
    std::lock_guard lock(mutex_);
    for (const auto& s : sessions_) {
      if (s.api_key == api_key) return s;
    }
    return std::nullopt;
  }

  std::vector<Session> all() const {
    std::lock_guard lock(mutex_);
    return sessions_;
  }

  // add_auth: the key is no longer removed; its sessions are shut down and replaced.
  void install(Session session) {
    std::vector<Session> replaced;
    {
      std::lock_guard lock(mutex_);
      removed_.erase(session.api_key);
      take_key(session.api_key, replaced);
      sessions_.push_back(std::move(session));
    }
    replaced.clear();
    changed_.store(true, std::memory_order_release);
  }

  // remove_auth: marks the key removed; true when a session went.
  bool remove(std::string_view api_key) {
    std::vector<Session> removed;
    {
      std::lock_guard lock(mutex_);
      removed_.insert(std::string(api_key));
      take_key(api_key, removed);
    }
    if (removed.empty()) return false;
    removed.clear();
    changed_.store(true, std::memory_order_release);
    return true;
  }

  // The start-up sign-in's merge: a session whose key was removed meanwhile, or that already
  // has one (the user added it), is released; the others are appended. Returns how many were.
  std::size_t merge_startup(std::vector<Session> sessions) {
    std::vector<Session> dropped;
    std::size_t appended = 0;
    {
      std::lock_guard lock(mutex_);
      for (auto& s : sessions) {
        bool taken = removed_.contains(s.api_key);
        for (const auto& existing : sessions_) taken = taken || existing.api_key == s.api_key;
        if (taken) {
          shut_down_(s);
          dropped.push_back(std::move(s));
        } else {
          sessions_.push_back(std::move(s));
          ++appended;
        }
      }
    }
    dropped.clear();
    changed_.store(true, std::memory_order_release);
    return appended;
  }

  bool take_changed() { return changed_.exchange(false, std::memory_order_acq_rel); }

 private:
  template <class Key>
  void take_key(const Key& api_key, std::vector<Session>& out) {
    for (auto it = sessions_.begin(); it != sessions_.end();) {
      if (it->api_key == api_key) {
        shut_down_(*it);
        out.push_back(std::move(*it));
        it = sessions_.erase(it);
      } else {
        ++it;
      }
    }
  }

  mutable std::mutex mutex_;
  std::vector<Session> sessions_;
  std::set<std::string, std::less<>> removed_;
  std::atomic<bool> changed_{false};
  ShutDown shut_down_;
};

}  // namespace vantrell::core::exchanges::common

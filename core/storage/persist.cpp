#include "core/storage/persist.h"

#include <algorithm>
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <utility>

#include "base/log/log.h"
#include "base/time/clock.h"

namespace vantrell::core::storage {

std::string_view to_string(ConfigStore v) {
  switch (v) {
    case ConfigStore::General:
      return "General";
    case ConfigStore::Hotkeys:
      return "Hotkeys";
  }
  return "?";
}

std::string_view to_string(DataStore v) {
  static constexpr std::string_view kNames[] = {
      "Exchanges", "Connections",   "Proxies",     "TradeLog",        "FundingLog",
      "EquityLog", "SpotCostBasis", "FinResReset", "DismissedOrders", "Cloud"};
  const auto i = static_cast<std::size_t>(v);
  return i < std::size(kNames) ? kNames[i] : "?";
}

std::string_view to_string(StateStore v) {
  static constexpr std::string_view kNames[] = {"Layout", "Modals",   "Exchanges", "Symbols",
                                                "Window", "Drawings", "Levels",    "Screener"};
  const auto i = static_cast<std::size_t>(v);
  return i < std::size(kNames) ? kNames[i] : "?";
}

std::optional<ConfigStore> PersistTarget::config_store() const {
  if (variant != Variant::Config || kind > 1) return std::nullopt;
  return static_cast<ConfigStore>(kind);
}

std::optional<DataStore> PersistTarget::data_store() const {
  if (variant != Variant::Data || kind > static_cast<std::uint8_t>(DataStore::Cloud)) {
    return std::nullopt;
  }
  return static_cast<DataStore>(kind);
}

std::optional<StateStore> PersistTarget::state_store() const {
  if (variant != Variant::State || kind > static_cast<std::uint8_t>(StateStore::Screener)) {
    return std::nullopt;
  }
  return static_cast<StateStore>(kind);
}

std::string PersistTarget::to_string() const {
  auto with = [](std::string_view name, std::string_view inner) {
    return std::string(name) + "(" + std::string(inner) + ")";
  };
  switch (variant) {
    case Variant::Config:
      return with("Config", storage::to_string(static_cast<ConfigStore>(kind)));
    case Variant::Data:
      return with("Data", storage::to_string(static_cast<DataStore>(kind)));
    case Variant::State:
      return with("State", storage::to_string(static_cast<StateStore>(kind)));
    case Variant::Theme:
      return "Theme";
    case Variant::ThemeSettings:
      return "ThemeSettings";
    case Variant::PriceAlerts:
      return "PriceAlerts";
    case Variant::SymbolsCache:
      return "SymbolsCache";
    case Variant::ExchangeMetadataCache:
      return "ExchangeMetadataCache";
  }
  return "?";
}

// ---- PersistQueue ----------------------------------------------------------------------

struct PersistQueue::State {
  explicit State(PersistOptions o) : options(std::move(o)) {}

  PersistOptions options;
  mutable std::mutex mutex;
  std::condition_variable idle;
  std::map<PersistTarget, MonotonicInstant> due;  // pending targets: when each is due
  std::set<PersistTarget> running;
  std::map<PersistTarget, int> failures;  // consecutive failed saves

  // Called with the mutex held.
  void reschedule_after_failure(PersistTarget target) {
    const int n = ++failures[target];
    auto delay = options.debounce;
    for (int i = 0; i < n && delay < options.max_retry_delay; ++i) delay *= 2;
    delay = std::min(delay, options.max_retry_delay);
    const MonotonicInstant at = monotonic_now() + delay;
    auto [it, inserted] = due.emplace(target, at);
    if (!inserted) it->second = std::max(it->second, at);
  }

  void finish(PersistTarget target, const std::expected<void, StoreError>* result) {
    {
      std::lock_guard lock(mutex);
      running.erase(target);
      if (result != nullptr && *result) {
        failures.erase(target);
      } else {
        reschedule_after_failure(target);
      }
    }
    idle.notify_all();
    if (result != nullptr && !*result) {
      VLOG_EVENT_DYN(LogLevel::Error, options.log_target, "Failed to save", kv("variant", target),
                     kv("error", result->error()));
      if (options.on_failure) options.on_failure(target, result->error());
    }
  }
};

namespace {

// Reports the end of one posted job; a job dropped unrun counts as a failure to retry.
class Completion {
 public:
  Completion(std::function<void(const std::expected<void, StoreError>*)> done)
      : done_(std::move(done)) {}
  Completion(Completion&& o) noexcept : done_(std::exchange(o.done_, nullptr)) {}
  Completion(const Completion&) = delete;
  Completion& operator=(const Completion&) = delete;
  Completion& operator=(Completion&&) = delete;
  ~Completion() {
    if (done_) done_(nullptr);
  }
  void finish(const std::expected<void, StoreError>& result) {
    if (auto d = std::exchange(done_, nullptr)) d(&result);
  }

 private:
  std::function<void(const std::expected<void, StoreError>*)> done_;
};

}  // namespace

PersistQueue::PersistQueue(std::shared_ptr<BlockingExecutor> executor, PersistOptions options)
    : state_(std::make_shared<State>(std::move(options))), executor_(std::move(executor)) {}

PersistQueue::~PersistQueue() = default;

void PersistQueue::mark(PersistTarget target) {
  std::lock_guard lock(state_->mutex);
  state_->due.emplace(target, monotonic_now() + state_->options.debounce);
}

std::size_t PersistQueue::run_due(const JobFactory& make_job) {
  std::vector<PersistTarget> ready;
  {
    std::lock_guard lock(state_->mutex);
    const MonotonicInstant now = monotonic_now();
    for (auto it = state_->due.begin(); it != state_->due.end();) {
      if (it->second <= now && !state_->running.contains(it->first)) {
        ready.push_back(it->first);
        state_->running.insert(it->first);
        it = state_->due.erase(it);
      } else {
        ++it;
      }
    }
  }
  std::size_t posted = 0;
  for (PersistTarget target : ready) {
    std::optional<SaveJob> job = make_job(target);
    if (!job) {
      std::lock_guard lock(state_->mutex);
      state_->running.erase(target);
      state_->failures.erase(target);
      state_->idle.notify_all();
      continue;
    }
    std::shared_ptr<State> state = state_;
    Completion completion(
        [state, target](const std::expected<void, StoreError>* r) { state->finish(target, r); });
    executor_->post([job = std::move(*job), completion = std::move(completion)]() mutable {
      completion.finish(job());
    });
    ++posted;
  }
  return posted;
}

std::size_t PersistQueue::flush_on_exit(const JobFactory& make_job) {
  std::vector<PersistTarget> targets;
  {
    std::unique_lock lock(state_->mutex);
    state_->idle.wait_for(lock, state_->options.exit_wait, [&] { return state_->running.empty(); });
    for (const auto& [target, at] : state_->due) targets.push_back(target);
    state_->due.clear();
  }
  std::size_t failed = 0;
  for (PersistTarget target : targets) {
    std::optional<SaveJob> job = make_job(target);
    if (!job) continue;
    auto result = (*job)();
    if (!result) {
      ++failed;
      VLOG_EVENT_DYN(LogLevel::Error, state_->options.log_target, "Failed to save on exit",
                     kv("variant", target), kv("error", result.error()));
      if (state_->options.on_failure) state_->options.on_failure(target, result.error());
    }
  }
  return failed;
}

bool PersistQueue::is_pending(PersistTarget target) const {
  std::lock_guard lock(state_->mutex);
  return state_->due.contains(target);
}

bool PersistQueue::is_running(PersistTarget target) const {
  std::lock_guard lock(state_->mutex);
  return state_->running.contains(target);
}

std::vector<PersistTarget> PersistQueue::pending() const {
  std::lock_guard lock(state_->mutex);
  std::vector<PersistTarget> out;
  for (const auto& [target, at] : state_->due) out.push_back(target);
  return out;
}

std::size_t PersistQueue::running() const {
  std::lock_guard lock(state_->mutex);
  return state_->running.size();
}

}  // namespace vantrell::core::storage

#pragma once
// The persist step: a change to a stored value marks its PersistTarget; once a target has
// been pending for the debounce (0.5 s) the tick builds its save job (a copy of the value
// and the store's save) and runs it on the blocking pool; at exit every pending target is
// saved synchronously.
//
//   PersistQueue queue(executor);                       // executor: the blocking pool
//   queue.mark(PersistTarget::state(StateStore::Modals));
//   queue.run_due(persist_job_for);                     // each tick, on the main thread
//   queue.flush_on_exit(persist_job_for);               // at window close
//
// A target's jobs never overlap: while one runs, the target waits (a newer mark is saved
// after it). A failed job is logged ERROR "Failed to save" (fields `variant`, `error`) and
// the target stays pending, retried after a growing delay (1 s, doubling up to 30 s), so a
// change is never dropped silently; a failure at exit is ERROR "Failed to save on exit".
#include <chrono>
#include <compare>
#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "core/storage/error.h"

namespace vantrell::core::storage {

enum class ConfigStore : std::uint8_t { General, Hotkeys };
enum class DataStore : std::uint8_t {
  Exchanges,
  Connections,
  Proxies,
  TradeLog,
  FundingLog,
  EquityLog,
  SpotCostBasis,
  FinResReset,
  DismissedOrders,
  Cloud,
};
enum class StateStore : std::uint8_t {
  Layout,
  Modals,
  Exchanges,
  Symbols,
  Window,
  Drawings,
  Levels,
  Screener,
};

std::string_view to_string(ConfigStore v);
std::string_view to_string(DataStore v);
std::string_view to_string(StateStore v);

// Which store must be saved: one byte for the variant, one for the store kind that Config,
// Data and State carry (0 for the others).
struct PersistTarget {
  enum class Variant : std::uint8_t {
    Config,
    Data,
    State,
    Theme,
    ThemeSettings,
    PriceAlerts,
    SymbolsCache,
    ExchangeMetadataCache,
  };

  Variant variant = Variant::Config;
  std::uint8_t kind = 0;

  static constexpr PersistTarget config(ConfigStore s) {
    return {Variant::Config, static_cast<std::uint8_t>(s)};
  }
  static constexpr PersistTarget data(DataStore s) {
    return {Variant::Data, static_cast<std::uint8_t>(s)};
  }
  static constexpr PersistTarget state(StateStore s) {
    return {Variant::State, static_cast<std::uint8_t>(s)};
  }
  static constexpr PersistTarget theme() { return {Variant::Theme, 0}; }
  static constexpr PersistTarget theme_settings() { return {Variant::ThemeSettings, 0}; }
  static constexpr PersistTarget price_alerts() { return {Variant::PriceAlerts, 0}; }
  static constexpr PersistTarget symbols_cache() { return {Variant::SymbolsCache, 0}; }
  static constexpr PersistTarget exchange_metadata_cache() {
    return {Variant::ExchangeMetadataCache, 0};
  }

  std::optional<ConfigStore> config_store() const;
  std::optional<DataStore> data_store() const;
  std::optional<StateStore> state_store() const;

  // "Config(General)", "Data(Cloud)", "State(Window)", "ThemeSettings", ...
  std::string to_string() const;

  friend constexpr auto operator<=>(const PersistTarget&, const PersistTarget&) = default;
};

// A save job: owns its copy of the value; run once, on any thread.
using SaveJob = std::move_only_function<std::expected<void, StoreError>()>;
// Builds the job of a target from the current values (on the thread that owns them), or
// nothing when the target has nothing to save (ThemeSettings, a built-in theme).
using JobFactory = std::function<std::optional<SaveJob>(PersistTarget)>;

// Where save jobs run: the runtime's blocking pool in the program, a queue run by hand in
// tests. A posted function is run at most once; one dropped unrun counts as a failed save.
class BlockingExecutor {
 public:
  virtual ~BlockingExecutor() = default;
  virtual void post(std::move_only_function<void()> job) = 0;
};

// Runs every job at once on the posting thread.
class InlineExecutor final : public BlockingExecutor {
 public:
  void post(std::move_only_function<void()> job) override { job(); }
};

struct PersistOptions {
  std::chrono::nanoseconds debounce = std::chrono::milliseconds(500);
  std::chrono::nanoseconds max_retry_delay = std::chrono::seconds(30);
  // How long the exit flush waits for jobs still running on the pool.
  std::chrono::nanoseconds exit_wait = std::chrono::seconds(30);
  // The target of the failure events: the persist step of the GUI update.
  std::string log_target = "vantrell::gui::app::update::persist";
  // Called after each failed save (from the thread that ran it, no lock held), after its
  // ERROR event: the program tells the user what it could not save.
  std::function<void(PersistTarget, const StoreError&)> on_failure;
};

class PersistQueue {
 public:
  explicit PersistQueue(std::shared_ptr<BlockingExecutor> executor, PersistOptions options = {});
  ~PersistQueue();
  PersistQueue(const PersistQueue&) = delete;
  PersistQueue& operator=(const PersistQueue&) = delete;

  // Marks the target pending from now (monotonic_now()); a pending target keeps its time.
  void mark(PersistTarget target);

  // Builds and posts the job of every target due (pending for the debounce, or its retry
  // delay after a failure) and not already running; returns how many were posted.
  std::size_t run_due(const JobFactory& make_job);

  // Waits for running jobs (at most exit_wait), then saves every pending target on this
  // thread; returns how many saves failed.
  std::size_t flush_on_exit(const JobFactory& make_job);

  bool is_pending(PersistTarget target) const;
  bool is_running(PersistTarget target) const;
  std::vector<PersistTarget> pending() const;
  std::size_t running() const;

 private:
  struct State;
  std::shared_ptr<State> state_;
  std::shared_ptr<BlockingExecutor> executor_;
};

}  // namespace vantrell::core::storage

template <>
struct fmt::formatter<vantrell::core::storage::PersistTarget> : fmt::formatter<std::string_view> {
  auto format(const vantrell::core::storage::PersistTarget& t, fmt::format_context& ctx) const {
    return fmt::formatter<std::string_view>::format(t.to_string(), ctx);
  }
};

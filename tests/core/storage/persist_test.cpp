#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "base/log/capture.h"
#include "base/time/clock.h"
#include "core/storage/persist.h"

namespace {

using namespace std::chrono_literals;
using vantrell::LogLevel;
using vantrell::core::storage::BlockingExecutor;
using vantrell::core::storage::ConfigStore;
using vantrell::core::storage::DataStore;
using vantrell::core::storage::JobFactory;
using vantrell::core::storage::PersistQueue;
using vantrell::core::storage::PersistTarget;
using vantrell::core::storage::SaveJob;
using vantrell::core::storage::StateStore;
using vantrell::core::storage::StoreError;

// Holds posted jobs until the test runs them.
class ManualExecutor final : public BlockingExecutor {
 public:
  void post(std::move_only_function<void()> job) override { jobs.push_back(std::move(job)); }
  std::size_t run_all() {
    std::size_t n = 0;
    while (!jobs.empty()) {
      auto job = std::move(jobs.front());
      jobs.pop_front();
      job();
      ++n;
    }
    return n;
  }
  std::deque<std::move_only_function<void()>> jobs;
};

// The values of the "application": each target's current value and what each save wrote.
struct FakeApp {
  std::map<PersistTarget, int> value;
  std::map<PersistTarget, std::vector<int>> written;
  std::map<PersistTarget, int> failures_left;

  JobFactory factory() {
    return [this](PersistTarget t) -> std::optional<SaveJob> {
      if (t == PersistTarget::theme_settings()) return std::nullopt;
      const int copy = value[t];
      return SaveJob([this, t, copy]() -> std::expected<void, StoreError> {
        if (failures_left[t] > 0) {
          --failures_left[t];
          return std::unexpected(StoreError::io_errno(28));
        }
        written[t].push_back(copy);
        return {};
      });
    };
  }
};

class PersistFixture : public ::testing::Test {
 protected:
  vantrell::log::LogCapture logs_{"trace"};
  vantrell::ManualClock clock_;
  vantrell::ScopedManualClock scoped_{clock_};
  std::shared_ptr<ManualExecutor> pool_ = std::make_shared<ManualExecutor>();
  PersistQueue queue_{pool_};
  FakeApp app_;
};

using PersistStep = PersistFixture;

const PersistTarget kModals = PersistTarget::state(StateStore::Modals);

TEST(PersistTargetText, NamesAsLogFieldsShowThem) {
  EXPECT_EQ(PersistTarget::config(ConfigStore::General).to_string(), "Config(General)");
  EXPECT_EQ(PersistTarget::data(DataStore::Cloud).to_string(), "Data(Cloud)");
  EXPECT_EQ(PersistTarget::data(DataStore::FinResReset).to_string(), "Data(FinResReset)");
  EXPECT_EQ(PersistTarget::state(StateStore::Window).to_string(), "State(Window)");
  EXPECT_EQ(PersistTarget::theme_settings().to_string(), "ThemeSettings");
  EXPECT_EQ(PersistTarget::exchange_metadata_cache().to_string(), "ExchangeMetadataCache");
  EXPECT_EQ(PersistTarget::data(DataStore::Proxies).data_store(), DataStore::Proxies);
  EXPECT_EQ(PersistTarget::data(DataStore::Proxies).state_store(), std::nullopt);
  EXPECT_NE(PersistTarget::data(DataStore::Exchanges), PersistTarget::state(StateStore::Exchanges));
}

TEST_F(PersistStep, MarksWithinTheDebounceCoalesceIntoOneSave) {
  app_.value[kModals] = 1;
  queue_.mark(kModals);
  clock_.advance(300ms);
  app_.value[kModals] = 2;
  queue_.mark(kModals);  // keeps its first time
  clock_.advance(199ms);
  EXPECT_EQ(queue_.run_due(app_.factory()), 0u);
  EXPECT_TRUE(queue_.is_pending(kModals));
  clock_.advance(1ms);
  EXPECT_EQ(queue_.run_due(app_.factory()), 1u);
  EXPECT_FALSE(queue_.is_pending(kModals));
  EXPECT_TRUE(app_.written[kModals].empty());  // nothing written on the marking thread
  pool_->run_all();
  EXPECT_EQ(app_.written[kModals], std::vector<int>{2});
  EXPECT_EQ(queue_.run_due(app_.factory()), 0u);
}

TEST_F(PersistStep, ATargetNeverHasTwoSavesRunning) {
  app_.value[kModals] = 1;
  queue_.mark(kModals);
  clock_.advance(500ms);
  ASSERT_EQ(queue_.run_due(app_.factory()), 1u);
  // Changed again while the first save is still queued on the pool.
  app_.value[kModals] = 2;
  queue_.mark(kModals);
  clock_.advance(500ms);
  EXPECT_EQ(queue_.run_due(app_.factory()), 0u);
  EXPECT_TRUE(queue_.is_running(kModals));
  pool_->run_all();
  EXPECT_EQ(queue_.run_due(app_.factory()), 1u);
  pool_->run_all();
  EXPECT_EQ(app_.written[kModals], (std::vector<int>{1, 2}));  // in order, newest last
}

TEST_F(PersistStep, FailedSaveIsLoggedAndRetried) {
  const PersistTarget target = PersistTarget::data(DataStore::Connections);
  app_.value[target] = 7;
  app_.failures_left[target] = 2;
  queue_.mark(target);
  clock_.advance(500ms);
  queue_.run_due(app_.factory());
  pool_->run_all();

  const auto e = logs_.find("Failed to save");
  ASSERT_TRUE(e);
  EXPECT_EQ(e->level, LogLevel::Error);
  EXPECT_EQ(e->target, "vantrell::gui::app::update::persist");
  EXPECT_EQ(e->field_text("variant"), "Data(Connections)");
  EXPECT_EQ(e->field_text("error"), "No space left on device (os error 28)");
  EXPECT_TRUE(queue_.is_pending(target));

  // Retried after a growing delay: 1 s after the first failure, 2 s after the second.
  clock_.advance(999ms);
  EXPECT_EQ(queue_.run_due(app_.factory()), 0u);
  clock_.advance(1ms);
  EXPECT_EQ(queue_.run_due(app_.factory()), 1u);
  pool_->run_all();
  clock_.advance(1999ms);
  EXPECT_EQ(queue_.run_due(app_.factory()), 0u);
  clock_.advance(1ms);
  EXPECT_EQ(queue_.run_due(app_.factory()), 1u);
  pool_->run_all();
  EXPECT_EQ(app_.written[target], std::vector<int>{7});
  EXPECT_FALSE(queue_.is_pending(target));
  EXPECT_EQ(logs_.events().size(), 2u);
}

TEST_F(PersistStep, JobDroppedByThePoolStaysPending) {
  queue_.mark(kModals);
  clock_.advance(500ms);
  ASSERT_EQ(queue_.run_due(app_.factory()), 1u);
  pool_->jobs.clear();  // the pool shut down before running it
  EXPECT_FALSE(queue_.is_running(kModals));
  EXPECT_TRUE(queue_.is_pending(kModals));
}

TEST_F(PersistStep, TargetWithoutAJobIsDropped) {
  queue_.mark(PersistTarget::theme_settings());
  clock_.advance(500ms);
  EXPECT_EQ(queue_.run_due(app_.factory()), 0u);
  EXPECT_TRUE(queue_.pending().empty());
  EXPECT_EQ(queue_.running(), 0u);
}

TEST_F(PersistStep, ExitFlushSavesEveryPendingTargetAtOnce) {
  const PersistTarget alerts = PersistTarget::price_alerts();
  const PersistTarget cache = PersistTarget::symbols_cache();
  app_.value[kModals] = 3;
  app_.value[alerts] = 4;
  app_.value[cache] = 5;
  app_.failures_left[cache] = 1;
  queue_.mark(kModals);
  clock_.advance(100ms);  // marked less than the debounce before exit
  queue_.mark(alerts);
  queue_.mark(cache);

  EXPECT_EQ(queue_.flush_on_exit(app_.factory()), 1u);
  EXPECT_TRUE(pool_->jobs.empty());  // on this thread, not on the pool
  EXPECT_EQ(app_.written[kModals], std::vector<int>{3});
  EXPECT_EQ(app_.written[alerts], std::vector<int>{4});
  const auto e = logs_.find("Failed to save on exit");
  ASSERT_TRUE(e);
  EXPECT_EQ(e->level, LogLevel::Error);
  EXPECT_EQ(e->field_text("variant"), "SymbolsCache");
  EXPECT_EQ(e->field_text("error"), "No space left on device (os error 28)");
  EXPECT_TRUE(queue_.pending().empty());
}

TEST_F(PersistStep, ExitFlushWaitsForARunningSaveBeforeTheNewerOne) {
  auto threads = std::make_shared<std::vector<std::thread>>();
  struct ThreadExecutor final : BlockingExecutor {
    explicit ThreadExecutor(std::shared_ptr<std::vector<std::thread>> t) : threads(std::move(t)) {}
    void post(std::move_only_function<void()> job) override {
      threads->emplace_back([job = std::move(job)]() mutable {
        std::this_thread::sleep_for(50ms);
        job();
      });
    }
    std::shared_ptr<std::vector<std::thread>> threads;
  };
  std::mutex m;
  std::vector<int> written;
  int value = 1;
  JobFactory factory = [&](PersistTarget) -> std::optional<SaveJob> {
    const int copy = value;
    return SaveJob([&, copy]() -> std::expected<void, StoreError> {
      std::lock_guard lock(m);
      written.push_back(copy);
      return {};
    });
  };
  PersistQueue queue(std::make_shared<ThreadExecutor>(threads));
  queue.mark(kModals);
  clock_.advance(500ms);
  ASSERT_EQ(queue.run_due(factory), 1u);
  value = 2;
  queue.mark(kModals);
  EXPECT_EQ(queue.flush_on_exit(factory), 0u);
  for (auto& t : *threads) t.join();
  EXPECT_EQ(written, (std::vector<int>{1, 2}));
}

}  // namespace

#pragma once
// The persist step's wiring: save jobs run on the runtime's blocking pool, the jobs of the
// stores the App holds, and the flush of pending saves when the program ends.
#include <functional>
#include <memory>
#include <optional>

#include "core/storage/persist.h"
#include "src/gui/app/app.h"
#include "src/gui/text/text.h"

namespace vantrell {
class Runtime;
}

namespace vantrell::startup {

// Posts save jobs to a runtime's blocking pool: the given one, else the runtime current when
// the job is posted (the process-wide one once the GUI has started it). With no runtime, or
// one shutting down, the job runs at once on the posting thread, so no save is dropped.
class BlockingPoolExecutor final : public core::storage::BlockingExecutor {
 public:
  explicit BlockingPoolExecutor(Runtime* runtime = nullptr) : runtime_(runtime) {}
  void post(std::move_only_function<void()> job) override;

 private:
  Runtime* runtime_;
};

// The save job of `target` from the App's current values (a copy taken now, on the main
// thread); nothing for a target whose store the App does not hold yet, and for the theme
// settings, which are written when the active theme changes.
std::optional<core::storage::SaveJob> persist_job_for(const gui::app::App& app,
                                                      core::storage::PersistTarget target);

// The persist queue's failure hook: the first save in this run that fails because no
// credential store answers puts one notification in the journal naming what was not saved and
// why (in `language`); later ones only log. Nothing is ever written in the clear instead: such
// a save stops before the file is touched.
std::function<void(core::storage::PersistTarget, const core::storage::StoreError&)>
secrets_not_saved_notice(gui::text::Language language);

// The exit hook: saves every pending target of the App's queue on the main thread
// (ERROR "Failed to save on exit" for each failure, from the queue).
gui::app::ExitHook persist_exit_hook();

}  // namespace vantrell::startup

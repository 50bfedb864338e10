#pragma once
// The screener's filter-bundle files: the export shows the save dialog and writes the prepared
// RON text to the chosen path; the import shows the open dialog, reads the chosen file and
// parses its bundle with the version check. Each runs as a task on the blocking pool and
// yields exactly one message: the caller's result message, or its cancel message when the
// user dismissed the dialog. A failure travels inside the result as its display text.
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/storage/layout/screener/filter_bundles.h"
#include "platform/file_dialog/file_dialog.h"
#include "src/gui/app/task.h"

namespace vantrell::gui::util {

using core::storage::layout::screener::FilterSection;

// What the import of each section gives on success.
template <FilterSection S>
struct ImportedFilters;
template <>
struct ImportedFilters<FilterSection::Brash> {
  using type = core::storage::layout::screener::BrashFiltersSnapshot;
};
template <>
struct ImportedFilters<FilterSection::Prints> {
  using type = core::storage::layout::screener::PrintsFiltersSnapshot;
};
template <>
struct ImportedFilters<FilterSection::Density> {
  using type = core::storage::layout::screener::DensityFiltersBundle;
};

using ExportOutcome = std::expected<void, std::string>;
template <FilterSection S>
using ImportOutcome = std::expected<std::shared_ptr<const typename ImportedFilters<S>::type>, std::string>;

// The section's dialog filter: its name ("Prints filters (RON)") and the one extension "ron".
platform::file_dialog::FileFilter bundle_filter(FilterSection section);

// Writes `text` to `path` in one go (created when missing, truncated when present); the I/O
// error's display text on failure.
ExportOutcome write_text_file(const std::filesystem::path& path, const std::string& text);

// The steps of the two tasks, run on the calling thread. None: the dialog was dismissed. A
// dialog that cannot be shown is a failure with its text.
std::optional<ExportOutcome> save_text_file(platform::file_dialog::FileDialogs& dialogs,
                                            FilterSection section, const std::string& text);
template <FilterSection S>
std::optional<ImportOutcome<S>> open_ron_file(platform::file_dialog::FileDialogs& dialogs);

// The tasks: `to_message` wraps the outcome into the pane's message; `on_cancel` is sent
// when the dialog is dismissed.
app::Task save_text_file_task(std::shared_ptr<platform::file_dialog::FileDialogs> dialogs,
                              FilterSection section, std::string text,
                              std::function<app::Message(ExportOutcome)> to_message,
                              app::Message on_cancel);
template <FilterSection S>
app::Task open_ron_file_task(std::shared_ptr<platform::file_dialog::FileDialogs> dialogs,
                             std::function<app::Message(ImportOutcome<S>)> to_message,
                             app::Message on_cancel);

}  // namespace vantrell::gui::util

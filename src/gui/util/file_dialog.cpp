#include "src/gui/util/file_dialog.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "base/error/error.h"
#include "core/records/brash_filters.h"
#include "src/gui/app/task_async.h"

namespace vantrell::gui::util {

namespace fd = platform::file_dialog;
namespace scr = core::storage::layout::screener;

platform::file_dialog::FileFilter bundle_filter(FilterSection section) {
  const scr::BundleDialog d = scr::bundle_dialog(section);
  return fd::FileFilter{std::string(d.filter_name), {std::string(d.extension)}};
}

ExportOutcome write_text_file(const std::filesystem::path& path, const std::string& text) {
  const int fdesc = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fdesc < 0) return std::unexpected(OsError::last().to_string());
  std::size_t written = 0;
  while (written < text.size()) {
    const ssize_t n = ::write(fdesc, text.data() + written, text.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      const OsError error = OsError::last();
      ::close(fdesc);
      return std::unexpected(error.to_string());
    }
    written += static_cast<std::size_t>(n);
  }
  if (::close(fdesc) != 0) return std::unexpected(OsError::last().to_string());
  return {};
}

std::optional<ExportOutcome> save_text_file(fd::FileDialogs& dialogs, FilterSection section,
                                            const std::string& text) {
  fd::SaveFileRequest request;
  request.filter = bundle_filter(section);
  request.default_name = std::string(scr::bundle_dialog(section).file_name);
  auto chosen = dialogs.save_file(request);
  if (!chosen) return ExportOutcome(std::unexpected(chosen.error().to_string()));
  if (!*chosen) return std::nullopt;
  return write_text_file(**chosen, text);
}

namespace {

template <FilterSection S>
auto import_file(const std::filesystem::path& path) {
  if constexpr (S == FilterSection::Brash) {
    return core::records::import_brash_filters_file(path);
  } else if constexpr (S == FilterSection::Prints) {
    return scr::import_prints_filters_file(path);
  } else {
    return scr::import_density_filters_file(path);
  }
}

}  // namespace

template <FilterSection S>
std::optional<ImportOutcome<S>> open_ron_file(fd::FileDialogs& dialogs) {
  fd::OpenFileRequest request;
  request.filter = bundle_filter(S);
  auto chosen = dialogs.open_file(request);
  if (!chosen) return ImportOutcome<S>(std::unexpected(chosen.error().to_string()));
  if (!*chosen) return std::nullopt;
  auto read = import_file<S>(**chosen);
  if (!read) return ImportOutcome<S>(std::unexpected(std::move(read.error())));
  return ImportOutcome<S>(
      std::make_shared<const typename ImportedFilters<S>::type>(std::move(*read)));
}

app::Task save_text_file_task(std::shared_ptr<fd::FileDialogs> dialogs, FilterSection section,
                              std::string text,
                              std::function<app::Message(ExportOutcome)> to_message,
                              app::Message on_cancel) {
  return app::perform_blocking([dialogs = std::move(dialogs), section, text = std::move(text),
                                to_message = std::move(to_message),
                                on_cancel = std::move(on_cancel)]() mutable -> app::Message {
    std::optional<ExportOutcome> outcome = save_text_file(*dialogs, section, text);
    text = std::string();  // the text is released on every path
    if (!outcome) return on_cancel;
    return to_message(std::move(*outcome));
  });
}

template <FilterSection S>
app::Task open_ron_file_task(std::shared_ptr<fd::FileDialogs> dialogs,
                             std::function<app::Message(ImportOutcome<S>)> to_message,
                             app::Message on_cancel) {
  return app::perform_blocking([dialogs = std::move(dialogs), to_message = std::move(to_message),
                                on_cancel = std::move(on_cancel)]() -> app::Message {
    std::optional<ImportOutcome<S>> outcome = open_ron_file<S>(*dialogs);
    if (!outcome) return on_cancel;
    return to_message(std::move(*outcome));
  });
}

template std::optional<ImportOutcome<FilterSection::Brash>> open_ron_file<FilterSection::Brash>(
    fd::FileDialogs&);
template std::optional<ImportOutcome<FilterSection::Prints>> open_ron_file<FilterSection::Prints>(
    fd::FileDialogs&);
template std::optional<ImportOutcome<FilterSection::Density>>
open_ron_file<FilterSection::Density>(fd::FileDialogs&);
template app::Task open_ron_file_task<FilterSection::Brash>(
    std::shared_ptr<fd::FileDialogs>, std::function<app::Message(ImportOutcome<FilterSection::Brash>)>,
    app::Message);
template app::Task open_ron_file_task<FilterSection::Prints>(
    std::shared_ptr<fd::FileDialogs>,
    std::function<app::Message(ImportOutcome<FilterSection::Prints>)>, app::Message);
template app::Task open_ron_file_task<FilterSection::Density>(
    std::shared_ptr<fd::FileDialogs>,
    std::function<app::Message(ImportOutcome<FilterSection::Density>)>, app::Message);

}  // namespace vantrell::gui::util

#pragma once
// Native open and save file dialogs. On Linux the desktop's zenity or kdialog shows them;
// with neither installed `make_file_dialogs` gives a dialog that reports an error. The calls
// block until the user answers: run them on the blocking pool, not on the main thread.
#include <expected>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vantrell::platform::file_dialog {

struct FileDialogError {
  std::string message;
  const std::string& to_string() const { return message; }
};

struct FileFilter {
  std::string name;                     // "Filters"
  std::vector<std::string> extensions;  // without the dot: {"ron"}
};

struct OpenFileRequest {
  std::string title;
  std::optional<FileFilter> filter;
  std::optional<std::filesystem::path> start_dir;
};

struct SaveFileRequest {
  std::string title;
  std::optional<FileFilter> filter;
  std::string default_name;
  std::optional<std::filesystem::path> start_dir;
};

class FileDialogs {
 public:
  virtual ~FileDialogs() = default;
  // The chosen file, or nothing when the user cancelled.
  virtual std::expected<std::optional<std::filesystem::path>, FileDialogError> open_file(
      const OpenFileRequest& request) = 0;
  virtual std::expected<std::optional<std::filesystem::path>, FileDialogError> save_file(
      const SaveFileRequest& request) = 0;
};

enum class DialogTool { Zenity, KDialog };

// The argument list (program name first) that shows the dialog with `tool`.
std::vector<std::string> open_file_command(DialogTool tool, const OpenFileRequest& request);
std::vector<std::string> save_file_command(DialogTool tool, const SaveFileRequest& request);

// The full path of `program` on PATH, if any.
std::optional<std::filesystem::path> find_on_path(const std::string& program);

// zenity when present, else kdialog, else dialogs that fail with
// "No file dialog available: install zenity or kdialog".
std::unique_ptr<FileDialogs> make_file_dialogs();

}  // namespace vantrell::platform::file_dialog

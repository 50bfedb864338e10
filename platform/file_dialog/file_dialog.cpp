#include "platform/file_dialog/file_dialog.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "base/log/log.h"

extern char** environ;

namespace vantrell::platform::file_dialog {

namespace {

constexpr const char* kLogTarget = "vantrell::platform::file_dialog";

FileDialogError dialog_error(std::string what) {
  return FileDialogError{std::move(what)};
}

std::string zenity_filter(const FileFilter& f) {
  std::string s = f.name + " |";
  for (const auto& e : f.extensions) s += " *." + e;
  return s;
}

std::string kdialog_filter(const FileFilter& f) {
  std::string s;
  for (const auto& e : f.extensions) {
    if (!s.empty()) s += ' ';
    s += "*." + e;
  }
  return s + "|" + f.name;
}

// Runs `argv` without a shell and returns its exit status and standard output.
struct RunResult {
  int status = -1;
  std::string out;
};

std::expected<RunResult, FileDialogError> run_capture(const std::vector<std::string>& argv) {
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) return std::unexpected(dialog_error(std::strerror(errno)));
  posix_spawn_file_actions_t actions{};
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipe_fds[0]);
  posix_spawn_file_actions_addclose(&actions, pipe_fds[1]);
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipe_fds[1]);
  if (rc != 0) {
    close(pipe_fds[0]);
    return std::unexpected(
        dialog_error(std::string("cannot start ") + argv[0] + ": " + std::strerror(rc)));
  }
  RunResult result;
  char buf[4096];
  for (;;) {
    const ssize_t n = read(pipe_fds[0], buf, sizeof(buf));
    if (n > 0) {
      result.out.append(buf, static_cast<std::size_t>(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      break;
    }
  }
  close(pipe_fds[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

class ToolDialogs final : public FileDialogs {
 public:
  ToolDialogs(DialogTool tool, std::filesystem::path program)
      : tool_(tool), program_(std::move(program)) {}

  std::expected<std::optional<std::filesystem::path>, FileDialogError> open_file(
      const OpenFileRequest& request) override {
    return run(open_file_command(tool_, request));
  }
  std::expected<std::optional<std::filesystem::path>, FileDialogError> save_file(
      const SaveFileRequest& request) override {
    return run(save_file_command(tool_, request));
  }

 private:
  std::expected<std::optional<std::filesystem::path>, FileDialogError> run(
      std::vector<std::string> argv) {
    argv[0] = program_.string();
    auto r = run_capture(argv);
    if (!r) return std::unexpected(r.error());
    // Both tools exit with 1 when the user cancels.
    if (r->status == 1) return std::optional<std::filesystem::path>();
    if (r->status != 0) {
      return std::unexpected(
          dialog_error("file dialog failed with exit status " + std::to_string(r->status)));
    }
    std::string path = r->out;
    while (!path.empty() && (path.back() == '\n' || path.back() == '\r')) path.pop_back();
    if (path.empty()) return std::optional<std::filesystem::path>();
    return std::optional<std::filesystem::path>(std::filesystem::path(path));
  }

  DialogTool tool_;
  std::filesystem::path program_;
};

class NoDialogs final : public FileDialogs {
 public:
  std::expected<std::optional<std::filesystem::path>, FileDialogError> open_file(
      const OpenFileRequest&) override {
    return std::unexpected(error());
  }
  std::expected<std::optional<std::filesystem::path>, FileDialogError> save_file(
      const SaveFileRequest&) override {
    return std::unexpected(error());
  }

 private:
  static FileDialogError error() {
    return dialog_error("No file dialog available: install zenity or kdialog");
  }
};

}  // namespace

std::vector<std::string> open_file_command(DialogTool tool, const OpenFileRequest& request) {
  if (tool == DialogTool::Zenity) {
    std::vector<std::string> argv{"zenity", "--file-selection"};
    if (!request.title.empty()) argv.push_back("--title=" + request.title);
    if (request.start_dir) argv.push_back("--filename=" + (*request.start_dir / "").string());
    if (request.filter) argv.push_back("--file-filter=" + zenity_filter(*request.filter));
    return argv;
  }
  std::vector<std::string> argv{"kdialog", "--getopenfilename",
                                request.start_dir ? request.start_dir->string() : "."};
  if (request.filter) argv.push_back(kdialog_filter(*request.filter));
  if (!request.title.empty()) {
    argv.push_back("--title");
    argv.push_back(request.title);
  }
  return argv;
}

std::vector<std::string> save_file_command(DialogTool tool, const SaveFileRequest& request) {
  const std::filesystem::path start =
      (request.start_dir ? *request.start_dir : std::filesystem::path(".")) / request.default_name;
  if (tool == DialogTool::Zenity) {
    std::vector<std::string> argv{"zenity", "--file-selection", "--save", "--confirm-overwrite"};
    if (!request.title.empty()) argv.push_back("--title=" + request.title);
    argv.push_back("--filename=" + start.string());
    if (request.filter) argv.push_back("--file-filter=" + zenity_filter(*request.filter));
    return argv;
  }
  std::vector<std::string> argv{"kdialog", "--getsavefilename", start.string()};
  if (request.filter) argv.push_back(kdialog_filter(*request.filter));
  if (!request.title.empty()) {
    argv.push_back("--title");
    argv.push_back(request.title);
  }
  return argv;
}

std::optional<std::filesystem::path> find_on_path(const std::string& program) {
  const char* path = std::getenv("PATH");
  if (path == nullptr || program.empty() || program.find('/') != std::string::npos) {
    return std::nullopt;
  }
  std::string_view rest(path);
  while (true) {
    const auto colon = rest.find(':');
    const std::string_view dir = rest.substr(0, colon);
    if (!dir.empty()) {
      std::filesystem::path candidate = std::filesystem::path(dir) / program;
      if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    if (colon == std::string_view::npos) break;
    rest.remove_prefix(colon + 1);
  }
  return std::nullopt;
}

std::unique_ptr<FileDialogs> make_file_dialogs() {
  if (auto p = find_on_path("zenity")) return std::make_unique<ToolDialogs>(DialogTool::Zenity, *p);
  if (auto p = find_on_path("kdialog")) {
    return std::make_unique<ToolDialogs>(DialogTool::KDialog, *p);
  }
  VLOG_DEBUG(kLogTarget, "Neither zenity nor kdialog found");
  return std::make_unique<NoDialogs>();
}

}  // namespace vantrell::platform::file_dialog

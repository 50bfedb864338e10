#include "platform/paths/paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#ifdef __APPLE__
#include <mach-o/dyld.h>
#endif

namespace vantrell::platform::paths {
namespace {

std::optional<std::string> getenv_nonempty(std::string_view name) {
  const char* v = std::getenv(std::string(name).c_str());
  if (v == nullptr || *v == '\0') return std::nullopt;
  return std::string(v);
}

std::optional<std::string> account_home() {
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buf(size > 0 ? static_cast<std::size_t>(size) : 16384);
  passwd pw{};
  passwd* result = nullptr;
  while (true) {
    int rc = getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &result);
    if (rc == ERANGE && buf.size() < (1u << 20)) {
      buf.resize(buf.size() * 2);
      continue;
    }
    if (rc != 0 || result == nullptr || pw.pw_dir == nullptr || *pw.pw_dir == '\0') {
      return std::nullopt;
    }
    return std::string(pw.pw_dir);
  }
}

std::optional<std::string> nonempty(std::optional<std::string> v) {
  if (v && v->empty()) return std::nullopt;
  return v;
}

}  // namespace

std::string_view subdir_name(DataSubdir d) {
  switch (d) {
    case DataSubdir::Config:
      return "config";
    case DataSubdir::Data:
      return "data";
    case DataSubdir::State:
      return "state";
    case DataSubdir::Themes:
      return "themes";
    case DataSubdir::Logs:
      return "logs";
    case DataSubdir::Native:
      return "native";
  }
  return "";
}

std::optional<std::filesystem::path> resolve_home(const EnvLookup& env,
                                                  const AccountHomeLookup& account) {
  if (auto home = nonempty(env("HOME"))) return std::filesystem::path(*home);
  if (auto home = nonempty(account())) return std::filesystem::path(*home);
  return std::nullopt;
}

std::filesystem::path resolve_data_dir(const EnvLookup& env, const AccountHomeLookup& account) {
  if (auto dir = nonempty(env(kDataDirVariable))) return std::filesystem::path(*dir);
#ifdef __APPLE__
  if (auto home = resolve_home(env, account)) {
    return *home / "Library" / "Application Support" / kAppFolderName;
  }
#else
  // The base-directory rules ignore a relative XDG_DATA_HOME.
  if (auto xdg = nonempty(env("XDG_DATA_HOME")); xdg && xdg->front() == '/') {
    return std::filesystem::path(*xdg) / kAppFolderName;
  }
  if (auto home = resolve_home(env, account)) {
    return *home / ".local" / "share" / kAppFolderName;
  }
#endif
  return std::filesystem::path(".");
}

std::optional<std::filesystem::path> home_dir() {
  return resolve_home(getenv_nonempty, account_home);
}

std::filesystem::path data_dir() {
  return resolve_data_dir(getenv_nonempty, account_home);
}

std::filesystem::path data_subdir(DataSubdir d) {
  return data_dir() / subdir_name(d);
}

std::expected<std::filesystem::path, OsError> executable_dir() {
#ifdef __APPLE__
  std::uint32_t size = 0;
  _NSGetExecutablePath(nullptr, &size);
  std::vector<char> buf(size + 1);
  if (_NSGetExecutablePath(buf.data(), &size) != 0) return std::unexpected(OsError{ENAMETOOLONG});
  char* real = realpath(buf.data(), nullptr);
  if (real == nullptr) return std::unexpected(OsError::last());
  std::filesystem::path exe(real);
  std::free(real);
  return exe.parent_path();
#else
  std::vector<char> buf(512);
  while (true) {
    ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size());
    if (n < 0) return std::unexpected(OsError::last());
    if (static_cast<std::size_t>(n) < buf.size()) {
      return std::filesystem::path(std::string(buf.data(), static_cast<std::size_t>(n)))
          .parent_path();
    }
    if (buf.size() >= (1u << 16)) return std::unexpected(OsError{ENAMETOOLONG});
    buf.resize(buf.size() * 2);
  }
#endif
}

}  // namespace vantrell::platform::paths

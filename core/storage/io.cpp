#include "core/storage/io.h"

#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>

#include "base/log/log.h"
#include "base/serde/yaml/yaml_node.h"
#include "base/time/clock.h"
#include "platform/paths/paths.h"

namespace vantrell::core::storage {

namespace fs = std::filesystem;

// ---- Paths -----------------------------------------------------------------------------

fs::path data_folder() {
  return platform::paths::data_dir();
}

fs::path store_full_path(const fs::path& relative_path) {
  return data_folder() / relative_path;
}

fs::path temp_path_prefix(const fs::path& path) {
  fs::path out = path;
  out += ".tmp";
  return out;
}

fs::path backup_path_for(const fs::path& full_path, std::int64_t unix_seconds) {
  fs::path out = full_path;
  out += ".corrupt-" + std::to_string(unix_seconds) + ".bak";
  return out;
}

bool is_owner_only_store(std::string_view relative_path) {
  static constexpr std::string_view kOwnerOnly[] = {
      "data/connections.yaml",
      "data/proxies.yaml",
      "data/cloud.yaml",
      "data/dedicated_proxy.ron",
  };
  return std::find(std::begin(kOwnerOnly), std::end(kOwnerOnly), relative_path) !=
         std::end(kOwnerOnly);
}

// ---- Per-file state: one writer at a time, refused saves ------------------------------

namespace {

struct FileRegistry {
  std::mutex mutex;
  std::map<std::string, std::shared_ptr<std::mutex>> writers;
  std::set<std::string> refused;
  // Files read in part: the original is kept as a backup before a save replaces it.
  std::set<std::string> keep_original;
};

FileRegistry& registry() {
  static FileRegistry r;
  return r;
}

std::shared_ptr<std::mutex> writer_lock(const fs::path& full) {
  auto& r = registry();
  std::lock_guard lock(r.mutex);
  auto& m = r.writers[full.string()];
  if (!m) m = std::make_shared<std::mutex>();
  return m;
}

void refuse_saves(const fs::path& full) {
  auto& r = registry();
  std::lock_guard lock(r.mutex);
  r.refused.insert(full.string());
}

void allow_saves(const fs::path& full) {
  auto& r = registry();
  std::lock_guard lock(r.mutex);
  r.refused.erase(full.string());
}

void set_keep_original(const fs::path& full, bool keep) {
  auto& r = registry();
  std::lock_guard lock(r.mutex);
  if (keep) {
    r.keep_original.insert(full.string());
  } else {
    r.keep_original.erase(full.string());
  }
}

bool keeps_original(const fs::path& full) {
  auto& r = registry();
  std::lock_guard lock(r.mutex);
  return r.keep_original.contains(full.string());
}

}  // namespace

bool save_refused(const fs::path& full_path) {
  auto& r = registry();
  std::lock_guard lock(r.mutex);
  return r.refused.contains(full_path.string());
}

// ---- Files -----------------------------------------------------------------------------

namespace {

std::atomic<std::uint64_t> temp_counter{0};

fs::path unique_temp_path(const fs::path& path) {
  fs::path out = temp_path_prefix(path);
  std::string suffix;
  suffix += '.';
  suffix += std::to_string(::getpid());
  suffix += '.';
  suffix += std::to_string(++temp_counter);
  out += suffix;
  return out;
}

bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Flushes a folder's entries to disk; some file systems cannot, which is no failure.
void sync_folder(const fs::path& folder) {
  const fs::path dir = folder.empty() ? fs::path(".") : folder;
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  (void)::fsync(fd);
  ::close(fd);
}

}  // namespace

std::expected<void, OsError> write_atomic(const fs::path& path, std::string_view bytes,
                                          WriteOptions options) {
  const mode_t mode = options.owner_only ? 0600 : 0666;
  fs::path temp;
  int fd = -1;
  // A name left by a crashed run of a process with the same id is skipped, never reused.
  for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
    temp = unique_temp_path(path);
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) return std::unexpected(OsError::last());
  auto fail = [&](int code, bool close_fd) -> std::expected<void, OsError> {
    if (close_fd) ::close(fd);
    ::unlink(temp.c_str());
    return std::unexpected(OsError{code});
  };
  if (!write_all(fd, bytes)) return fail(errno, true);
  if (::fsync(fd) != 0) return fail(errno, true);
  if (::close(fd) != 0) return fail(errno, false);
  if (::rename(temp.c_str(), path.c_str()) != 0) return fail(errno, false);
  sync_folder(path.parent_path());
  return {};
}

std::expected<std::string, OsError> read_file(const fs::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::unexpected(OsError::last());
  std::string out;
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
    out.reserve(static_cast<std::size_t>(st.st_size));
  }
  char buf[64 * 1024];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      const OsError e = OsError::last();
      ::close(fd);
      return std::unexpected(e);
    }
    if (n == 0) break;
    out.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return out;
}

namespace {

// Renames without replacing an existing file; EEXIST when the target exists.
int rename_no_replace(const fs::path& from, const fs::path& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  // The file system cannot rename without replacing: check first (a small race at worst).
  struct stat st {};
  if (::lstat(to.c_str(), &st) == 0) return EEXIST;
  return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

}  // namespace

namespace {

// A second name for the file as it is now ("<path>.corrupt-<seconds>[-n].bak"), so that the
// rename of a save leaves it in place: a hard link, else a copy. Returns the backup's path.
std::expected<fs::path, OsError> keep_copy_of(const fs::path& full, bool owner_only) {
  const std::int64_t seconds = std::max<std::int64_t>(0, utc_now().timestamp());
  fs::path backup = backup_path_for(full, seconds);
  auto next_name = [&](int n) {
    backup = full;
    backup += ".corrupt-" + std::to_string(seconds) + "-" + std::to_string(n) + ".bak";
  };
  int rc = ::link(full.c_str(), backup.c_str()) == 0 ? 0 : errno;
  for (int n = 1; rc == EEXIST && n < 1000; ++n) {
    next_name(n);
    rc = ::link(full.c_str(), backup.c_str()) == 0 ? 0 : errno;
  }
  if (rc == 0) return backup;
  if (rc == ENOENT || rc == ENOTDIR) return std::unexpected(OsError{rc});
  // No hard links here: copy the bytes, never over an existing backup.
  auto bytes = read_file(full);
  if (!bytes) return std::unexpected(bytes.error());
  for (int n = 1; n < 1000; ++n) {
    struct stat st {};
    if (::lstat(backup.c_str(), &st) != 0) break;
    next_name(n);
  }
  if (auto w = write_atomic(backup, *bytes, WriteOptions{.owner_only = owner_only}); !w) {
    return std::unexpected(w.error());
  }
  return backup;
}

}  // namespace

BackupOutcome backup_corrupt_store(const fs::path& relative_path) {
  const fs::path full = store_full_path(relative_path);
  struct stat st {};
  if (::lstat(full.c_str(), &st) != 0) {
    if (errno != ENOENT && errno != ENOTDIR) return BackupOutcome::Failed;
    allow_saves(full);
    return BackupOutcome::NoFile;
  }
  const std::int64_t seconds = std::max<std::int64_t>(0, utc_now().timestamp());
  fs::path backup = backup_path_for(full, seconds);
  int rc = rename_no_replace(full, backup);
  for (int n = 1; rc == EEXIST && n < 1000; ++n) {
    backup = full;
    backup += ".corrupt-" + std::to_string(seconds) + "-" + std::to_string(n) + ".bak";
    rc = rename_no_replace(full, backup);
  }
  if (rc == 0) {
    // The bad file is out of the way: a save can no longer overwrite it.
    allow_saves(full);
    VLOG_WARN(kLogTarget, "Backed up corrupt store before resetting to default",
              kv_debug("backup", backup.string()));
    return BackupOutcome::Moved;
  }
  VLOG_WARN(kLogTarget, "Failed to back up corrupt store", kv("rename_error", OsError{rc}),
            kv_debug("backup", backup.string()));
  return BackupOutcome::Failed;
}

namespace {

// The writer's process id when `name` is "<something>.tmp.<pid>.<n>".
std::optional<pid_t> temporary_owner(std::string_view name) {
  auto digits = [](std::string_view t) {
    return !t.empty() && t.size() <= 10 &&
           std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  const auto last = name.rfind('.');
  if (last == std::string_view::npos || !digits(name.substr(last + 1))) return std::nullopt;
  const std::string_view head = name.substr(0, last);
  const auto pid_dot = head.rfind('.');
  if (pid_dot == std::string_view::npos || !digits(head.substr(pid_dot + 1))) return std::nullopt;
  if (!head.substr(0, pid_dot).ends_with(".tmp") || pid_dot <= 4) return std::nullopt;
  const long long pid = std::stoll(std::string(head.substr(pid_dot + 1)));
  if (pid <= 0 || pid > std::numeric_limits<pid_t>::max()) return std::nullopt;
  return static_cast<pid_t>(pid);
}

bool process_alive(pid_t pid) {
  if (pid == ::getpid()) return true;
  return ::kill(pid, 0) == 0 || errno == EPERM;
}

}  // namespace

std::size_t remove_stale_temporaries_in(const fs::path& folder) {
  std::size_t removed = 0;
  std::error_code ec;
  fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
  for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (it.depth() >= 4) it.disable_recursion_pending();  // stores lie at most a few deep
    std::error_code type_ec;
    if (!it->is_regular_file(type_ec) || it->is_symlink(type_ec)) continue;
    const auto owner = temporary_owner(it->path().filename().string());
    if (!owner || process_alive(*owner)) continue;
    if (::unlink(it->path().c_str()) == 0) {
      ++removed;
      VLOG_INFO(kLogTarget, "Removed a temporary file left by an interrupted save",
                kv_debug("path", it->path().string()));
    }
  }
  return removed;
}

std::size_t remove_stale_temporaries() {
  return remove_stale_temporaries_in(data_folder());
}

void log_store_file_not_found(std::string_view label) {
  VLOG_INFO(kLogTarget, "{} file not found, creating default storage", label);
}

// ---- Load and save steps -----------------------------------------------------------------

namespace {

void log_left_untouched(std::string_view label, const fs::path& full) {
  VLOG_WARN(kLogTarget, "{} left untouched; it is not saved until it loads", label,
            kv_debug("path", full.string()));
}

}  // namespace

namespace detail {

std::expected<void, StoreError> try_load(const StoreSpec& spec, const ParseFn& parse) {
  const fs::path full = store_full_path(spec.relative_path);
  const StorageFormat format = store_format(spec.relative_path);
  auto bytes = read_file(full);
  if (!bytes) {
    if (bytes.error().code == ENOENT) {
      allow_saves(full);
    } else {
      refuse_saves(full);
    }
    return std::unexpected(StoreError::io(bytes.error()));
  }
  if (format != StorageFormat::MsgPack && !is_utf8(*bytes)) {
    refuse_saves(full);
    return std::unexpected(StoreError::parse(
        SerdeError("stream did not contain valid UTF-8", SerdeError::Kind::Syntax)));
  }
  if (format == StorageFormat::Yaml && yaml_without_document(*bytes)) {
    refuse_saves(full);
    return std::unexpected(
        StoreError::parse(SerdeError("EOF while parsing a value", SerdeError::Kind::Eof)));
  }
  auto losses = parse(format, *bytes);
  if (!losses) {
    refuse_saves(full);
    return std::unexpected(std::move(losses.error()));
  }
  allow_saves(full);
  set_keep_original(full, losses->lost());
  if (losses->lost()) {
    VLOG_WARN(kLogTarget, "{} read in part; the file is kept as a backup before it is saved again",
              spec.label, kv_debug("path", full.string()), kv("reset", losses->to_string()));
  }
  return {};
}

std::expected<void, StoreError> save(const StoreSpec& spec, const SerializeFn& serialize) {
  const fs::path full = store_full_path(spec.relative_path);
  const StorageFormat format = store_format(spec.relative_path);
  if (save_refused(full)) return std::unexpected(StoreError::SaveRefused{full.string()});
  const fs::path parent = full.parent_path();
  if (!parent.empty()) {
    std::error_code ec;
    fs::create_directories(parent, ec);
    if (ec) return std::unexpected(StoreError::io_errno(ec.value()));
  }
  auto bytes = serialize(format);
  if (!bytes) return std::unexpected(std::move(bytes.error()));
  if (format == StorageFormat::Yaml && !is_utf8(*bytes)) {
    return std::unexpected(StoreError::write(
        SerdeError("the YAML output is not valid UTF-8", SerdeError::Kind::Unsupported)));
  }
  const auto lock = writer_lock(full);
  std::lock_guard guard(*lock);
  if (save_refused(full)) return std::unexpected(StoreError::SaveRefused{full.string()});
  const WriteOptions options{.owner_only =
                                 spec.owner_only || is_owner_only_store(spec.relative_path)};
  if (keeps_original(full)) {
    // The file was read in part: what could not be read survives in the backup.
    auto kept = keep_copy_of(full, options.owner_only);
    if (kept) {
      VLOG_WARN(kLogTarget, "Backed up partly read store before saving over it",
                kv_debug("backup", kept->string()));
    } else if (kept.error().code != ENOENT && kept.error().code != ENOTDIR) {
      VLOG_WARN(kLogTarget, "Failed to back up partly read store", kv("error", kept.error()),
                kv_debug("path", full.string()));
      return std::unexpected(StoreError::SaveRefused{full.string()});
    }
    set_keep_original(full, false);
  }
  if (auto w = write_atomic(full, *bytes, options); !w) {
    return std::unexpected(StoreError::io(w.error()));
  }
  return {};
}

void recover(const StoreSpec& spec, LoadVariant steps, const StoreError& error,
             const SaveDefaultFn& save_default) {
  const std::string_view label = spec.label;
  const fs::path full = store_full_path(spec.relative_path);
  auto save_the_default = [&] {
    if (auto s = save_default(); !s) {
      VLOG_WARN(kLogTarget, "Failed to save default {}, using in-memory default", label,
                kv("save_error", s.error()));
    }
  };
  if (error.is_not_found()) {
    log_store_file_not_found(label);
    save_the_default();
    return;
  }
  VLOG_ERROR(kLogTarget, "{} load error, creating default storage", label, kv("error", error));
  if (!error.is_parse()) {
    // The file could not be read at all: it may be perfectly good. Leave it, and keep
    // saves away from it until a load succeeds.
    refuse_saves(full);
    log_left_untouched(label, full);
    return;
  }
  if (steps == LoadVariant::Cache) {
    // A cache is rebuilt from the exchanges: its next save may replace the bad file.
    allow_saves(full);
    return;
  }
  if (backup_corrupt_store(spec.relative_path) == BackupOutcome::Failed) {
    refuse_saves(full);
    log_left_untouched(label, full);
    return;
  }
  allow_saves(full);
  save_the_default();
}

}  // namespace detail

}  // namespace vantrell::core::storage

#pragma once
// The store rules: every file the program keeps between runs is one value of one type,
// loaded and saved by these rules.
//
//   const Storage<Levels>& levels_store() {
//     static const Storage<Levels> s({"state/levels.ron", "Levels state"});
//     return s;
//   }
//   Levels levels = levels_store().load();        // never fails
//   if (auto r = levels_store().save(levels); !r) report(r.error());
//
// Where: the data folder (platform/paths) joined with the store's relative path; a path
// beginning with "/" is used as it is. Format: from the extension of the relative path
// (format.h). Loads come in three variants:
//   - load (standard): a missing file gives the default, which is saved; a file that does
//     not parse is renamed to "<path>.corrupt-<unix seconds>.bak" and the default saved;
//   - load_cache: as load, but a file that does not parse stays untouched (the cache's next
//     save replaces it) and nothing is saved;
//   - try_load (raw): the value or the error; the caller decides, usually with recover().
// A file that exists but cannot be read (permission denied, a folder in its place) is never
// renamed or replaced: the default is used in memory and saves of that store are refused
// (StoreError::SaveRefused) until a load succeeds. Likewise when a corrupt file could not be
// set aside. A file that loads but only in part (a key of the stored record that no field
// takes, an entry a lenient reader dropped) is kept: the load logs what was reset, and the
// next save first gives the file as it stands a backup name (the same
// "<path>.corrupt-<seconds>.bak") before replacing it. Saves serialise the whole value in
// memory, write "<path>.tmp.<pid>.<n>", flush it to disk, rename it over the file and flush
// the folder; one save per file runs at a time.
//
// Log events (target vantrell_core::storage::io, "{}" is the store's label):
//   INFO  "{} file not found, creating default storage"
//   WARN  "Failed to save default {}, using in-memory default"       save_error
//   ERROR "{} load error, creating default storage"                   error
//   WARN  "Backed up corrupt store before resetting to default"        backup
//   WARN  "Failed to back up corrupt store"                            rename_error, backup
//   WARN  "{} left untouched; it is not saved until it loads"          path
//   WARN  "{} read in part; the file is kept as a backup before it is saved again"
//                                                                     path, reset
//   WARN  "Backed up partly read store before saving over it"        backup
//   WARN  "Failed to back up partly read store" (the save is refused) error, path
#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "base/serde/read_losses.h"
#include "base/serde/serde.h"
#include "core/storage/error.h"
#include "core/storage/format.h"

namespace vantrell::core::storage {

inline constexpr const char* kLogTarget = "vantrell_core::storage::io";

enum class LoadVariant { Standard, Cache, Raw };

struct StoreSpec {
  std::string relative_path;  // "state/levels.ron"; the format follows from it
  std::string label;          // "Levels state", used in the log texts only
  LoadVariant variant = LoadVariant::Standard;
  // The file holds account data or secrets: created readable by its owner only (0600).
  // Files listed by is_owner_only_store are owner-only whatever this says.
  bool owner_only = false;
};

// ---- Paths -----------------------------------------------------------------------------

// The data folder (platform::paths::data_dir()).
std::filesystem::path data_folder();
// The data folder joined with the relative path; an absolute path unchanged.
std::filesystem::path store_full_path(const std::filesystem::path& relative_path);
// "<path>.tmp": the start of every temporary file name of a save of `path`.
std::filesystem::path temp_path_prefix(const std::filesystem::path& path);
// "<path>.corrupt-<seconds>.bak".
std::filesystem::path backup_path_for(const std::filesystem::path& full_path,
                                      std::int64_t unix_seconds);
// The stores that hold account data or secrets ("data/connections.yaml", ...).
bool is_owner_only_store(std::string_view relative_path);

// ---- Files -----------------------------------------------------------------------------

struct WriteOptions {
  bool owner_only = false;  // 0600 instead of 0666 (both before the file-creation mask)
};

// Replaces the file at `path` with exactly `bytes`: writes a new temporary file beside it
// (name starting with "<path>.tmp"), flushes it to disk, renames it over `path` and flushes
// the folder. On failure the old file is untouched and the temporary file removed.
std::expected<void, OsError> write_atomic(const std::filesystem::path& path, std::string_view bytes,
                                          WriteOptions options = {});

// The whole file.
std::expected<std::string, OsError> read_file(const std::filesystem::path& path);

enum class BackupOutcome {
  Moved,   // renamed to its backup name
  NoFile,  // nothing to set aside (the file no longer exists)
  Failed,  // still in place
};
// Renames the store's file to "<full path>.corrupt-<unix seconds>.bak" (the clock is
// utc_now(), 0 before 1970) and logs the outcome; an earlier backup is never replaced (a
// second one within the same second gets "-1", "-2", ... before ".bak"). Once the file is
// out of the way, saves of it are allowed again.
BackupOutcome backup_corrupt_store(const std::filesystem::path& relative_path);

// INFO "{} file not found, creating default storage".
void log_store_file_not_found(std::string_view label);

// Removes the temporary files ("<file>.tmp.<pid>.<n>") that saves killed midway left in the
// data folder and its sub-folders, when the process that wrote them is gone; files of a living
// process are left to it. Logs INFO "Removed a temporary file left by an interrupted save"
// (`path`) for each. Run once at start-up, before any store is loaded. Returns the count.
std::size_t remove_stale_temporaries();
// The same, below `folder`.
std::size_t remove_stale_temporaries_in(const std::filesystem::path& folder);

// Whether saves of this file are refused because it could not be read or set aside.
bool save_refused(const std::filesystem::path& full_path);

// ---- Codec -----------------------------------------------------------------------------

// How a stored type is read and written; specialise for a type whose stored form is not
// the serialization layer's.
template <class T>
struct StoreCodec {
  static std::expected<T, SerdeError> read(StorageFormat format, std::string_view bytes) {
    return from_bytes<T>(serde_format(format), bytes);
  }
  static std::expected<std::string, SerdeError> write(StorageFormat format, const T& value) {
    return to_bytes(serde_format(format), value);
  }
  // The record whose unknown keys and absent fields a load reports (see try_load).
  static const serde::TypeDesc& root_desc() { return serde::type_desc<T>(); }
};

// Steps particular to a store around its codec: secrets moved to the credential store
// before a save (a failure ends the save before the file is touched) and filled back after
// a load.
template <class T>
struct StoreHooks {
  std::function<std::expected<void, StoreError>(T&)> before_save;
  std::function<void(T&)> after_load;
};

namespace detail {
// Parses the bytes; tells what the read could not use (see base/serde/read_losses.h).
using ParseFn =
    std::function<std::expected<serde::ReadLosses, StoreError>(StorageFormat, std::string_view)>;
using SerializeFn = std::function<std::expected<std::string, StoreError>(StorageFormat)>;
using SaveDefaultFn = std::function<std::expected<void, StoreError>()>;

std::expected<void, StoreError> try_load(const StoreSpec& spec, const ParseFn& parse);
std::expected<void, StoreError> save(const StoreSpec& spec, const SerializeFn& serialize);
// The steps a load takes after try_load failed; `save_default` writes the default value.
void recover(const StoreSpec& spec, LoadVariant steps, const StoreError& error,
             const SaveDefaultFn& save_default);
}  // namespace detail

// ---- Storage ---------------------------------------------------------------------------

template <class T>
class Storage {
 public:
  explicit Storage(StoreSpec spec, StoreHooks<T> hooks = {})
      : spec_(std::move(spec)), hooks_(std::move(hooks)) {}

  const StoreSpec& spec() const { return spec_; }
  StorageFormat format() const { return store_format(spec_.relative_path); }
  std::filesystem::path full_path() const { return store_full_path(spec_.relative_path); }

  // The stored value or the error.
  std::expected<T, StoreError> try_load() const {
    std::optional<T> out;
    auto st = detail::try_load(
        spec_,
        [&](StorageFormat f, std::string_view bytes) -> std::expected<serde::ReadLosses, StoreError> {
          const serde::TypeDesc* root = nullptr;
          if constexpr (requires { StoreCodec<T>::root_desc(); }) {
            root = &StoreCodec<T>::root_desc();
          }
          serde::LossWatch watch(root);
          auto v = StoreCodec<T>::read(f, bytes);
          if (!v) return std::unexpected(StoreError::parse(std::move(v.error())));
          out.emplace(std::move(*v));
          return watch.take();
        });
    if (!st) return std::unexpected(std::move(st.error()));
    if (hooks_.after_load) hooks_.after_load(*out);
    return std::move(*out);
  }

  // The stored value, else the default (standard steps). Never fails.
  T load() const { return load_with(LoadVariant::Standard); }
  // The stored value, else the default (cache steps). Never fails.
  T load_cache() const { return load_with(LoadVariant::Cache); }
  // The load of the store's declared variant (Raw: as Standard).
  T load_declared() const {
    return load_with(spec_.variant == LoadVariant::Cache ? LoadVariant::Cache
                                                         : LoadVariant::Standard);
  }

  // The steps of a load after `error` (from try_load): logs, backup, default saved as the
  // variant says; returns the default.
  T recover(const StoreError& error, LoadVariant steps = LoadVariant::Standard) const {
    detail::recover(spec_, steps, error, [this] { return save(T{}); });
    return T{};
  }

  std::expected<void, StoreError> save(const T& value) const {
    return detail::save(spec_, [&](StorageFormat f) -> std::expected<std::string, StoreError> {
      if (hooks_.before_save) {
        T copy = value;
        if (auto h = hooks_.before_save(copy); !h) return std::unexpected(std::move(h.error()));
        return encode(f, copy);
      }
      return encode(f, value);
    });
  }

 private:
  static std::expected<std::string, StoreError> encode(StorageFormat f, const T& value) {
    auto bytes = StoreCodec<T>::write(f, value);
    if (!bytes) return std::unexpected(StoreError::write(std::move(bytes.error())));
    return std::move(*bytes);
  }

  T load_with(LoadVariant steps) const {
    auto r = try_load();
    if (r) return std::move(*r);
    return recover(r.error(), steps);
  }

  StoreSpec spec_;
  StoreHooks<T> hooks_;
};

}  // namespace vantrell::core::storage

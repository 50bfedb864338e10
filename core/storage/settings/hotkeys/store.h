#pragma once
// The hotkeys store: "config/hotkeys.yaml" under the data folder (label "Hotkeys"). Its format
// follows the extension like every store; the same record is read and written as RON under a
// ".ron" name and as MessagePack under a ".msgpack" name.
//
//   Hotkeys bindings = init_hotkeys();   // start-up: load, repair, write back; never fails
//   save_hotkeys(bindings);              // later saves (persistence job)
#include <expected>
#include <string>
#include <string_view>

#include "core/storage/settings/hotkeys/hotkeys.h"
#include "core/storage/error.h"
#include "core/storage/format.h"
#include "core/storage/io.h"
#include "core/storage/persist.h"

namespace vantrell::core::storage::settings::hotkeys {

inline constexpr std::string_view kHotkeysPath = "config/hotkeys.yaml";
inline constexpr std::string_view kHotkeysLabel = "Hotkeys";
inline constexpr const char* kLogTarget = "vantrell_core::storage::config::hotkeys";

// The bindings in a format, as the store reads and writes them.
std::expected<Hotkeys, SerdeError> read_hotkeys(storage::StorageFormat format,
                                                std::string_view bytes);
std::expected<std::string, SerdeError> write_hotkeys(storage::StorageFormat format,
                                                     const Hotkeys& hotkeys);

// The store of "config/hotkeys.yaml".
const storage::Storage<Hotkeys>& hotkeys_store();

// The stored bindings or the error; a missing file is an I/O error whose is_not_found() is
// true. Logs nothing and changes nothing on disk.
std::expected<Hotkeys, storage::StoreError> load_hotkeys();
// Writes the bindings (all six fields) atomically, creating the folders. Logs nothing.
std::expected<void, storage::StoreError> save_hotkeys(const Hotkeys& hotkeys);

// The persist job of the target Config(Hotkeys): saves its own copy of the bindings.
storage::SaveJob make_hotkeys_save_job(Hotkeys hotkeys);

// The start-up step: loads the file (a missing file gives the built-in bindings, saved; an
// unreadable one is set aside and replaced by them), applies normalize_hotkeys and saves the
// result (ERROR "Failed to save hotkeys" on failure). Returns the bindings to use.
Hotkeys init_hotkeys();

}  // namespace vantrell::core::storage::settings::hotkeys

template <>
struct vantrell::core::storage::StoreCodec<vantrell::core::storage::settings::hotkeys::Hotkeys> {
  static std::expected<vantrell::core::storage::settings::hotkeys::Hotkeys, vantrell::SerdeError> read(
      StorageFormat format, std::string_view bytes) {
    return vantrell::core::storage::settings::hotkeys::read_hotkeys(format, bytes);
  }
  static std::expected<std::string, vantrell::SerdeError> write(
      StorageFormat format, const vantrell::core::storage::settings::hotkeys::Hotkeys& value) {
    return vantrell::core::storage::settings::hotkeys::write_hotkeys(format, value);
  }
};

#pragma once
// The store error: one value for every failure of a load or a save. Its display text is the
// underlying error's own text (the OS error, the reader's or writer's message, the credential
// store's), with nothing added.
#include <string>

#include "base/error/error.h"
#include "base/serde/error.h"
#include "platform/credentials/credentials.h"

namespace vantrell::core::storage {

namespace store_error {
// A file-system error: reading, creating folders, writing, renaming.
struct Io {
  OsError error;
  std::string to_string() const { return error.to_string(); }
  void debug_fmt(DebugWriter& w) const { w.debug_tuple("Io").field(error).finish(); }
};
// The file is there but is not a value of its type in its format (syntax, a missing or
// repeated field, a text that is not UTF-8, an empty document).
struct Parse {
  SerdeError error;
  std::string to_string() const { return error.to_string(); }
  void debug_fmt(DebugWriter& w) const {
    w.debug_tuple("Parse").field(error.to_string()).finish();
  }
};
// The value could not be written in the format.
struct Write {
  SerdeError error;
  std::string to_string() const { return error.to_string(); }
  void debug_fmt(DebugWriter& w) const {
    w.debug_tuple("Write").field(error.to_string()).finish();
  }
};
// A secret of the value could not be kept in the credential store.
struct Credentials {
  platform::credentials::CredentialError error;
  std::string to_string() const { return error.to_string(); }
  void debug_fmt(DebugWriter& w) const { w.debug_tuple("Credentials").field(error).finish(); }
};
// The store's file could not be read at load time and is still in place, so a save that
// would replace it unread is refused.
struct SaveRefused {
  std::string path;
  std::string to_string() const;
  void debug_fmt(DebugWriter& w) const {
    w.debug_struct("SaveRefused").field("path", path).finish();
  }
};
}  // namespace store_error

// No case has a cause of its own: the text is the underlying error's, whole.
struct StoreError : ErrorEnum<store_error::Io, store_error::Parse, store_error::Write,
                              store_error::Credentials, store_error::SaveRefused> {
  using ErrorEnum::ErrorEnum;
  using Io = store_error::Io;
  using Parse = store_error::Parse;
  using Write = store_error::Write;
  using Credentials = store_error::Credentials;
  using SaveRefused = store_error::SaveRefused;

  static StoreError io(OsError e) { return Io{e}; }
  static StoreError io_errno(int code) { return Io{OsError{code}}; }
  static StoreError parse(SerdeError e) { return Parse{std::move(e)}; }
  static StoreError write(SerdeError e) { return Write{std::move(e)}; }
  static StoreError credentials(platform::credentials::CredentialError e) {
    return Credentials{std::move(e)};
  }

  bool is_io() const { return is<Io>(); }
  // An I/O error of kind "not found": the file, or a folder on its path, does not exist.
  bool is_not_found() const;
  bool is_parse() const { return is<Parse>(); }
  const OsError* os_error() const;
};

}  // namespace vantrell::core::storage

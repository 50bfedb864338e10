#pragma once
// The store error: one value for every failure of a load or a save. Its display text is the
// underlying error's own text (the OS error, the reader's or writer's message, the credential
// store's), with nothing added.
#include <string>
#include <variant>

#include "base/error/error.h"
#include "base/serde/error.h"
#include "platform/credentials/credentials.h"

namespace vantrell::core::storage {

class StoreError {
 public:
  // A file-system error: reading, creating folders, writing, renaming.
  struct Io {
    OsError error;
  };
  // The file is there but is not a value of its type in its format (syntax, a missing or
  // repeated field, a text that is not UTF-8, an empty document).
  struct Parse {
    SerdeError error;
  };
  // The value could not be written in the format.
  struct Write {
    SerdeError error;
  };
  // A secret of the value could not be kept in the credential store.
  struct Credentials {
    platform::credentials::CredentialError error;
  };
  // The store's file could not be read at load time and is still in place, so a save that
  // would replace it unread is refused.
  struct SaveRefused {
    std::string path;
  };

  using Variant = std::variant<Io, Parse, Write, Credentials, SaveRefused>;

  StoreError(Io e) : value_(std::move(e)) {}
  StoreError(Parse e) : value_(std::move(e)) {}
  StoreError(Write e) : value_(std::move(e)) {}
  StoreError(Credentials e) : value_(std::move(e)) {}
  StoreError(SaveRefused e) : value_(std::move(e)) {}

  static StoreError io(OsError e) { return Io{e}; }
  static StoreError io_errno(int code) { return Io{OsError{code}}; }
  static StoreError parse(SerdeError e) { return Parse{std::move(e)}; }
  static StoreError write(SerdeError e) { return Write{std::move(e)}; }
  static StoreError credentials(platform::credentials::CredentialError e) {
    return Credentials{std::move(e)};
  }

  const Variant& value() const { return value_; }
  template <class C>
  bool is() const {
    return std::holds_alternative<C>(value_);
  }
  template <class C>
  const C* get_if() const {
    return std::get_if<C>(&value_);
  }

  bool is_io() const { return is<Io>(); }
  // An I/O error of kind "not found": the file, or a folder on its path, does not exist.
  bool is_not_found() const;
  bool is_parse() const { return is<Parse>(); }
  const OsError* os_error() const;

  std::string to_string() const;
  void debug_fmt(DebugWriter& w) const;

 private:
  Variant value_;
};

}  // namespace vantrell::core::storage

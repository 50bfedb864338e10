#include "core/storage/error.h"

#include <cerrno>

namespace vantrell::core::storage {

bool StoreError::is_not_found() const {
  const auto* io = get_if<Io>();
  return io != nullptr && io->error.code == ENOENT;
}

const OsError* StoreError::os_error() const {
  const auto* io = get_if<Io>();
  return io ? &io->error : nullptr;
}

std::string store_error::SaveRefused::to_string() const {
  return "refusing to replace " + debug_text(path) + ": it could not be read and was not set aside";
}

}  // namespace vantrell::core::storage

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

std::string StoreError::to_string() const {
  struct Text {
    std::string operator()(const Io& e) const { return e.error.to_string(); }
    std::string operator()(const Parse& e) const { return e.error.to_string(); }
    std::string operator()(const Write& e) const { return e.error.to_string(); }
    std::string operator()(const Credentials& e) const { return e.error.to_string(); }
    std::string operator()(const SaveRefused& e) const {
      return "refusing to replace " + quote_debug_path(e.path) +
             ": it could not be read and was not set aside";
    }
    static std::string quote_debug_path(const std::string& p) { return debug_text(p); }
  };
  return std::visit(Text{}, value_);
}

void StoreError::debug_fmt(DebugWriter& w) const {
  struct Debug {
    DebugWriter& w;
    void operator()(const Io& e) const { w.debug_tuple("Io").field(e.error).finish(); }
    void operator()(const Parse& e) const {
      w.debug_tuple("Parse").field(e.error.to_string()).finish();
    }
    void operator()(const Write& e) const {
      w.debug_tuple("Write").field(e.error.to_string()).finish();
    }
    void operator()(const Credentials& e) const {
      w.debug_tuple("Credentials").field(e.error).finish();
    }
    void operator()(const SaveRefused& e) const {
      w.debug_struct("SaveRefused").field("path", e.path).finish();
    }
  };
  std::visit(Debug{w}, value_);
}

}  // namespace vantrell::core::storage

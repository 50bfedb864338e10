#include "base/error/error.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstring>

namespace vantrell {
namespace {

// strerror_r comes in two shapes; both are handled.
[[maybe_unused]] const char* pick(int rc, const char* buf) {
  return rc == 0 ? buf : nullptr;
}
[[maybe_unused]] const char* pick(const char* msg, const char*) {
  return msg;
}

}  // namespace

OsError OsError::last() {
  return OsError{errno};
}

std::string OsError::message() const {
  char buf[256] = {};
  const char* msg = pick(strerror_r(code, buf, sizeof buf), buf);
  if (msg == nullptr || *msg == '\0') return fmt::format("Unknown error {}", code);
  return msg;
}

std::string_view OsError::kind() const {
  switch (code) {
    case E2BIG:
      return "ArgumentListTooLong";
    case EADDRINUSE:
      return "AddrInUse";
    case EADDRNOTAVAIL:
      return "AddrNotAvailable";
    case EBUSY:
      return "ResourceBusy";
    case ECONNABORTED:
      return "ConnectionAborted";
    case ECONNREFUSED:
      return "ConnectionRefused";
    case ECONNRESET:
      return "ConnectionReset";
    case EDEADLK:
      return "Deadlock";
    case EDQUOT:
      return "FilesystemQuotaExceeded";
    case EEXIST:
      return "AlreadyExists";
    case EFBIG:
      return "FileTooLarge";
    case EHOSTUNREACH:
      return "HostUnreachable";
    case EINTR:
      return "Interrupted";
    case EINVAL:
      return "InvalidInput";
    case EISDIR:
      return "IsADirectory";
    case ELOOP:
      return "FilesystemLoop";
    case ENOENT:
      return "NotFound";
    case ENOMEM:
      return "OutOfMemory";
    case ENOSPC:
      return "StorageFull";
    case ENOSYS:
      return "Unsupported";
    case EMLINK:
      return "TooManyLinks";
    case ENAMETOOLONG:
      return "InvalidFilename";
    case ENETDOWN:
      return "NetworkDown";
    case ENETUNREACH:
      return "NetworkUnreachable";
    case ENOTCONN:
      return "NotConnected";
    case ENOTDIR:
      return "NotADirectory";
    case ENOTEMPTY:
      return "DirectoryNotEmpty";
    case EPIPE:
      return "BrokenPipe";
    case EROFS:
      return "ReadOnlyFilesystem";
    case ESPIPE:
      return "NotSeekable";
    case ESTALE:
      return "StaleNetworkFileHandle";
    case ETIMEDOUT:
      return "TimedOut";
    case ETXTBSY:
      return "ExecutableFileBusy";
    case EXDEV:
      return "CrossesDevices";
    case EACCES:
    case EPERM:
      return "PermissionDenied";
    case EAGAIN:
      return "WouldBlock";
    default:
      return "Uncategorized";
  }
}

std::string OsError::to_string() const {
  return fmt::format("{} (os error {})", message(), code);
}

void OsError::debug_fmt(DebugWriter& w) const {
  w.debug_struct("Os")
      .field("code", code)
      .field("kind", DebugRaw{kind()})
      .field("message", message())
      .finish();
}

}  // namespace vantrell

#include "platform/paths/open_files_limit.h"

#include <sys/resource.h>

#include <cerrno>

namespace vantrell::platform::paths {

FileLimitOps process_file_limit_ops() {
  return FileLimitOps{
      [](FileLimit& out) {
        rlimit rl{};
        if (getrlimit(RLIMIT_NOFILE, &rl) != 0) return errno;
        out.soft = static_cast<std::uint64_t>(rl.rlim_cur);
        out.hard = static_cast<std::uint64_t>(rl.rlim_max);
        return 0;
      },
      [](const FileLimit& in) {
        rlimit rl{};
        rl.rlim_cur = static_cast<rlim_t>(in.soft);
        rl.rlim_max = static_cast<rlim_t>(in.hard);
        return setrlimit(RLIMIT_NOFILE, &rl) == 0 ? 0 : errno;
      },
  };
}

OpenFilesLimitOutcome raise_open_files_limit(const FileLimitOps& ops) {
  FileLimit limit;
  if (int err = ops.get(limit); err != 0) return open_files::ReadFailed{OsError{err}};
  if (limit.soft >= limit.hard) return open_files::AlreadyAtHard{limit.soft, limit.hard};
  if (int err = ops.set(FileLimit{limit.hard, limit.hard}); err != 0) {
    return open_files::RaiseFailed{OsError{err}, limit.soft, limit.hard};
  }
  return open_files::Raised{limit.soft, limit.hard};
}

std::string_view open_files_limit_message(const OpenFilesLimitOutcome& outcome) {
  struct Visitor {
    std::string_view operator()(const open_files::ReadFailed&) const {
      return "getrlimit(RLIMIT_NOFILE) failed";
    }
    std::string_view operator()(const open_files::AlreadyAtHard&) const {
      return "RLIMIT_NOFILE already at hard limit";
    }
    std::string_view operator()(const open_files::RaiseFailed&) const {
      return "setrlimit(RLIMIT_NOFILE) failed";
    }
    std::string_view operator()(const open_files::Raised&) const {
      return "Raised RLIMIT_NOFILE to hard limit";
    }
  };
  return std::visit(Visitor{}, outcome);
}

bool open_files_limit_is_warning(const OpenFilesLimitOutcome& outcome) {
  return std::holds_alternative<open_files::ReadFailed>(outcome) ||
         std::holds_alternative<open_files::RaiseFailed>(outcome);
}

}  // namespace vantrell::platform::paths

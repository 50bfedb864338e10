#pragma once
// Raising the soft limit of open files to the hard limit, once at start-up. The caller logs
// the outcome (target `vantrell::fd_limit`): open_files_limit_message() gives the line's text,
// open_files_limit_is_warning() its level (warn, else info), the outcome's fields the rest.
#include "base/error/error.h"

#include <cstdint>
#include <functional>
#include <string_view>
#include <variant>

namespace vantrell::platform::paths {

// Soft (in force) and hard (ceiling) values; the largest value means unlimited.
struct FileLimit {
  std::uint64_t soft = 0;
  std::uint64_t hard = 0;
};

namespace open_files {
// "getrlimit(RLIMIT_NOFILE) failed", field `error`.
struct ReadFailed {
  OsError error;
};
BOOST_DESCRIBE_STRUCT(ReadFailed, (), (error))
// "RLIMIT_NOFILE already at hard limit", fields `soft` and `hard`.
struct AlreadyAtHard {
  std::uint64_t soft;
  std::uint64_t hard;
};
BOOST_DESCRIBE_STRUCT(AlreadyAtHard, (), (soft, hard))
// "setrlimit(RLIMIT_NOFILE) failed", fields `error`, `soft` (unchanged) and `hard`.
struct RaiseFailed {
  OsError error;
  std::uint64_t soft;
  std::uint64_t hard;
};
BOOST_DESCRIBE_STRUCT(RaiseFailed, (), (error, soft, hard))
// "Raised RLIMIT_NOFILE to hard limit", fields `soft_was` and `soft_now`.
struct Raised {
  std::uint64_t soft_was;
  std::uint64_t soft_now;
};
BOOST_DESCRIBE_STRUCT(Raised, (), (soft_was, soft_now))
}  // namespace open_files

using OpenFilesLimitOutcome = std::variant<open_files::ReadFailed, open_files::AlreadyAtHard,
                                           open_files::RaiseFailed, open_files::Raised>;

// Access to the limit; each returns 0 or an errno value.
struct FileLimitOps {
  std::function<int(FileLimit&)> get;
  std::function<int(const FileLimit&)> set;
};

// The process's own limit (getrlimit/setrlimit on RLIMIT_NOFILE).
FileLimitOps process_file_limit_ops();

// Sets the soft value to exactly the hard value (no cap, also when that is unlimited),
// leaving the hard value; does nothing when soft >= hard.
OpenFilesLimitOutcome raise_open_files_limit(const FileLimitOps& ops = process_file_limit_ops());

std::string_view open_files_limit_message(const OpenFilesLimitOutcome& outcome);
bool open_files_limit_is_warning(const OpenFilesLimitOutcome& outcome);

}  // namespace vantrell::platform::paths

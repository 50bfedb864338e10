#pragma once
// The static description of one logging statement or span, made once per place in the code.
#include <atomic>
#include <cstdint>
#include <string_view>

#include "base/log/level.h"

namespace vantrell::log {

struct Callsite {
  LogLevel level;
  std::string_view target;
  std::string_view file;
  std::uint32_t line;
  std::string_view name = {};  // span name; empty for events
  // Cached interest of the subscriber that last asked (its id and the target's level), so a
  // filtered-out statement costs one atomic load.
  mutable std::atomic<std::uint64_t> interest{0};
};

#ifndef VANTRELL_SOURCE_DIR
#define VANTRELL_SOURCE_DIR ""
#endif

// The source file relative to the project folder ("core/book/book.cpp"), or as given when it
// lies elsewhere.
constexpr const char* relative_source_path(const char* file) {
  constexpr std::string_view root = VANTRELL_SOURCE_DIR;
  if (root.empty()) return file;
  std::string_view f(file);
  if (f.size() > root.size() && f.substr(0, root.size()) == root && f[root.size()] == '/') {
    return file + root.size() + 1;
  }
  return file;
}

// A small process-wide number of the calling thread, given out in order of first use from 1.
std::uint64_t log_thread_id();

}  // namespace vantrell::log

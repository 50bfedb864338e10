#include "src/log/panic_hook.h"

#include <execinfo.h>
#include <fmt/format.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "base/log/log.h"

namespace vantrell::log {
namespace {

constexpr const char* kLogTarget = "vantrell";

bool backtraces_enabled() {
  const char* value = std::getenv("VANTRELL_BACKTRACE");
  if (value == nullptr) return false;
  std::string_view v(value);
  return v == "1" || v == "full";
}

}  // namespace

std::string backtrace_text() {
  if (!backtraces_enabled()) return "disabled backtrace";
  void* frames[128];
  int count = ::backtrace(frames, 128);
  std::unique_ptr<char*, decltype(&std::free)> symbols(::backtrace_symbols(frames, count),
                                                       &std::free);
  std::string out;
  for (int i = 0; i < count; ++i) {
    fmt::format_to(std::back_inserter(out), "{:4}: {}\n", i,
                   symbols ? symbols.get()[i] : fmt::format("{}", frames[i]));
  }
  return out;
}

PanicHook make_panic_hook(PanicHook previous, std::function<void(int)> exit) {
  if (!exit) {
    exit = [](int status) {
      std::fflush(nullptr);
      std::_Exit(status);
    };
  }
  return [previous = std::move(previous), exit = std::move(exit)](const PanicInfo& info) {
    std::string backtrace = backtrace_text();
    VLOG_ERROR(kLogTarget, "Application panicked", kv_display("panic_info", panic_text(info)),
               kv_display("backtrace", backtrace));
    if (previous) previous(info);
    // The queued lines, the panic's own among them, reach the files before the process ends.
    flush_logs();
    exit(1);
  };
}

void install_panic_hook() {
  auto previous = std::make_shared<PanicHook>();
  *previous = set_panic_hook(make_panic_hook([previous](const PanicInfo& info) {
    if (*previous) (*previous)(info);
  }));
}

}  // namespace vantrell::log

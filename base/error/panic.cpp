#include "base/error/panic.h"

#include <fmt/format.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace vantrell {
namespace {

std::mutex& hook_mutex() {
  static std::mutex m;
  return m;
}

PanicHook& current_hook() {
  static PanicHook hook = default_panic_hook;
  return hook;
}

std::atomic<bool>& panicking_flag() {
  static std::atomic<bool> flag{false};
  return flag;
}

}  // namespace

bool panicking() {
  return panicking_flag().load(std::memory_order_acquire);
}

std::string panic_text(const PanicInfo& info) {
  std::string text = fmt::format("panicked at {}:{}:{}", info.location.file_name(),
                                 info.location.line(), info.location.column());
  if (!info.message.empty()) {
    text += ":\n";
    text.append(info.message);
  }
  return text;
}

void default_panic_hook(const PanicInfo& info) {
  fmt::print(stderr, "{}\n", panic_text(info));
  std::fflush(stderr);
}

PanicHook set_panic_hook(PanicHook hook) {
  std::lock_guard lock(hook_mutex());
  PanicHook previous = std::move(current_hook());
  current_hook() = hook ? std::move(hook) : PanicHook(default_panic_hook);
  return previous;
}

void panic(std::string_view message, std::source_location location) {
  // A panic inside the hook must not recurse forever.
  static std::atomic<int> depth{0};
  panicking_flag().store(true, std::memory_order_release);
  if (depth.fetch_add(1) == 0) {
    PanicHook hook;
    {
      std::lock_guard lock(hook_mutex());
      hook = current_hook();
    }
    if (hook) hook(PanicInfo{message, location});
  } else {
    default_panic_hook(PanicInfo{message, location});
  }
  std::abort();
}

}  // namespace vantrell

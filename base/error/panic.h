#pragma once
// A broken invariant stops the program through panic(): the installed hook runs first (the
// start-up installs one that logs "Application panicked"), then the process aborts.
#include <functional>
#include <source_location>
#include <string>
#include <string_view>

namespace vantrell {

struct PanicInfo {
  std::string_view message;
  std::source_location location;
};

using PanicHook = std::function<void(const PanicInfo&)>;

// Stops the program: runs the current hook with the message, then aborts.
[[noreturn]] void panic(std::string_view message,
                        std::source_location location = std::source_location::current());

// Installs a hook and returns the previous one (the default hook writes to standard error),
// so a new hook can run the previous one after its own work.
PanicHook set_panic_hook(PanicHook hook);

// The hook that writes the panic text and a line break to standard error.
void default_panic_hook(const PanicInfo& info);

// "panicked at <file>:<line>:<column>:\n<message>"; without a message the text ends after
// the column.
std::string panic_text(const PanicInfo& info);

// True once a panic has begun anywhere in the process (set before the hook runs, never
// reset). Telemetry stops capturing events once it is set.
bool panicking();

}  // namespace vantrell

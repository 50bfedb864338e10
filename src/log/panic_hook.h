#pragma once
// The panic hook of the start-up (panic() has already marked the process as panicking, so
// telemetry capture has stopped): it logs "Application panicked" at error level with the panic's
// description and backtrace, runs the hook that was in force before, writes out the log files and
// ends the process with exit status 1.
#include <functional>
#include <string>

#include "base/error/panic.h"

namespace vantrell::log {

// The backtrace of the calling thread when VANTRELL_BACKTRACE is 1 or full, else
// "disabled backtrace".
std::string backtrace_text();

// The hook: logs, runs `previous`, flushes the logs, then calls `exit` with 1 (by default
// std::_Exit after flushing the standard streams: nothing is unwound, no destructor runs).
PanicHook make_panic_hook(PanicHook previous, std::function<void(int)> exit = {});

// Installs the hook, keeping the one in force as its previous hook. Call on the main thread
// while no panic is in progress.
void install_panic_hook();

}  // namespace vantrell::log

#pragma once
// Small platform services of the GUI, behind plain functions: the clipboard and opening a
// URL in the system's handler. They need the video system (an open window); without it
// they fail with an error. Main thread.
#include <expected>
#include <string>
#include <string_view>

#include "src/gui/runtime/error.h"

namespace vantrell::gui::runtime {

std::expected<void, GuiError> set_clipboard_text(std::string_view text);
// The clipboard's text; empty when it holds none.
std::expected<std::string, GuiError> clipboard_text();

// Opens `url` with the desktop's handler (browser, file manager for file:// URLs). The URL
// is handed over as one argument, never through a shell.
std::expected<void, GuiError> open_url(std::string_view url);

}  // namespace vantrell::gui::runtime

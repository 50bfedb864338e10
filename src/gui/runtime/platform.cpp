#include "src/gui/runtime/platform.h"

#include <SDL.h>

#include <string>

namespace vantrell::gui::runtime {

namespace {

GuiError platform_error(std::string what) {
  return GuiError{GuiError::Kind::Platform, std::move(what)};
}

bool video_ready() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }

}  // namespace

std::expected<void, GuiError> set_clipboard_text(std::string_view text) {
  if (!video_ready()) return std::unexpected(platform_error("clipboard unavailable: no display"));
  const std::string owned(text);
  if (SDL_SetClipboardText(owned.c_str()) != 0) {
    return std::unexpected(platform_error(std::string("clipboard: ") + SDL_GetError()));
  }
  return {};
}

std::expected<std::string, GuiError> clipboard_text() {
  if (!video_ready()) return std::unexpected(platform_error("clipboard unavailable: no display"));
  char* text = SDL_GetClipboardText();
  if (text == nullptr) {
    return std::unexpected(platform_error(std::string("clipboard: ") + SDL_GetError()));
  }
  std::string out(text);
  SDL_free(text);
  return out;
}

std::expected<void, GuiError> open_url(std::string_view url) {
  if (url.empty()) return std::unexpected(platform_error("cannot open an empty URL"));
  for (unsigned char c : url) {
    if (c < 0x20 || c == 0x7F) {
      return std::unexpected(platform_error("cannot open a URL with control characters"));
    }
  }
  const std::string owned(url);
  if (SDL_OpenURL(owned.c_str()) != 0) {
    return std::unexpected(platform_error(std::string("cannot open URL: ") + SDL_GetError()));
  }
  return {};
}

}  // namespace vantrell::gui::runtime

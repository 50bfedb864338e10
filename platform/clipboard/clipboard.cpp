#include "platform/clipboard/clipboard.h"

#include <SDL.h>

namespace vantrell::platform::clipboard {

namespace {

bool video_ready() {
  return SDL_WasInit(SDL_INIT_VIDEO) != 0;
}

class SdlClipboard final : public Clipboard {
 public:
  std::expected<void, ClipboardError> set_text(std::string_view text) override {
    if (!video_ready()) return std::unexpected(ClipboardError{"clipboard unavailable: no display"});
    const std::string owned(text);
    if (SDL_SetClipboardText(owned.c_str()) != 0) {
      return std::unexpected(ClipboardError{std::string("clipboard: ") + SDL_GetError()});
    }
    return {};
  }

  std::expected<std::string, ClipboardError> text() override {
    if (!video_ready()) return std::unexpected(ClipboardError{"clipboard unavailable: no display"});
    char* text = SDL_GetClipboardText();
    if (text == nullptr) {
      return std::unexpected(ClipboardError{std::string("clipboard: ") + SDL_GetError()});
    }
    std::string out(text);
    SDL_free(text);
    return out;
  }
};

}  // namespace

Clipboard& system_clipboard() {
  static SdlClipboard clipboard;
  return clipboard;
}

}  // namespace vantrell::platform::clipboard

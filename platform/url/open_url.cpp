#include "platform/url/open_url.h"

#include <SDL.h>

namespace vantrell::platform::url {

namespace {

class SdlUrlOpener final : public UrlOpener {
 public:
  std::expected<void, UrlError> open(std::string_view url) override {
    if (url.empty()) return std::unexpected(UrlError{"cannot open an empty URL"});
    for (unsigned char c : url) {
      if (c < 0x20 || c == 0x7F) {
        return std::unexpected(UrlError{"cannot open a URL with control characters"});
      }
    }
    const std::string owned(url);
    if (SDL_OpenURL(owned.c_str()) != 0) {
      return std::unexpected(UrlError{std::string("cannot open URL: ") + SDL_GetError()});
    }
    return {};
  }
};

}  // namespace

UrlOpener& system_url_opener() {
  static SdlUrlOpener opener;
  return opener;
}

std::expected<void, UrlError> open_url(std::string_view url) {
  return system_url_opener().open(url);
}

}  // namespace vantrell::platform::url

#pragma once
// Opening a URL with the desktop's handler (the browser; the file manager for file:// URLs).
// The URL is handed over as one argument, never through a shell; an empty URL or one with
// control characters is refused before anything runs.
#include <expected>
#include <string>
#include <string_view>

namespace vantrell::platform::url {

struct UrlError {
  std::string message;
  const std::string& to_string() const { return message; }
};

class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  virtual std::expected<void, UrlError> open(std::string_view url) = 0;
};

// The desktop's handler, through SDL (one for the process).
UrlOpener& system_url_opener();

// Opens `url` with the system's opener.
std::expected<void, UrlError> open_url(std::string_view url);

}  // namespace vantrell::platform::url

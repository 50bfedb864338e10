#include "platform/url/open_url.h"

#include <gtest/gtest.h>

#include <string>

namespace vantrell::platform::url {
namespace {

// What would reach the desktop's handler is checked first: nothing runs for these.
TEST(OpenUrl, RefusesEmptyAndControlCharacters) {
  const std::pair<std::string, std::string> cases[] = {
      {"", "cannot open an empty URL"},
      {"https://example.com/\nrm -rf", "cannot open a URL with control characters"},
      {std::string("https://example.com/\0x", 22), "cannot open a URL with control characters"},
      {"https://example.com/\x7F", "cannot open a URL with control characters"},
  };
  for (const auto& [url, error] : cases) {
    auto r = open_url(url);
    ASSERT_FALSE(r.has_value()) << url;
    EXPECT_EQ(r.error().to_string(), error);
  }
}

}  // namespace
}  // namespace vantrell::platform::url

#include "core/exchanges/common/user_errors.h"

#include <gtest/gtest.h>

namespace vantrell::core::exchanges::common {
namespace {

TEST(UserErrorText, MessagesFromTheExchangeAnswer) {
  struct Case {
    std::string raw;
    std::string expected;
  };
  const std::string long120(120, 'x');
  const std::vector<Case> cases = {
      {"Bybit error. Response: {\"retCode\":10001,\"retMsg\":\"params error\"}", "params error"},
      {"E. Response: {\"message\":\"second\",\"msg\":\"first\"}", "first"},
      {"E. Response: {\"msg\":42,\"message\":\"text wins\"}", "text wins"},
      {"  whole text\nsecond line. Response: {\"msg\":\"   \"}", "whole text"},
      {"E. Response: {\"msg\":\"a\\nb\\tc\\rd\"}", "a b c d"},
      {"E. Response: {\"msg\":\"q\\\"uote \\\\ \\u0041\"}", "q\"uote \\ u0041"},
      {"E. Response: {\"msg\":\"line one\nline two\"}", "line one"},
      {"E. Response: {\"msg\":\"\nstarts with a break\"}", ""},
      {"E. Response: {\"code\":\"error\",\"error\":\"real one\"}", "real one"},
      {"E. Response: {\"msg\" \t : \"spaced\"}", "spaced"},
      {"E. Response: {\"msg\":\"unterminated", "unterminated"},
      {"E. Response: {\"msg\":\"ends with\\", "ends with"},
      {"no answer here", "no answer here"},
      {"E. Response: {\"other\":1}", "E. Response: {\"other\":1}"},
      {"", ""},
      {long120, long120},
      {long120 + "y", long120 + "…"},
      {std::string(121, '\xD0'), std::string(121, '\xD0').substr(0, 120) + "…"},
      {"\xD0\x96" + std::string(120, 'a'), "\xD0\x96" + std::string(119, 'a') + "…"},
      {"\xC2\xA0 nbsp trimmed \xE3\x80\x80", "nbsp trimmed"},
  };
  for (const auto& c : cases) EXPECT_EQ(user_error_text(c.raw), c.expected) << c.raw;
}

TEST(UserErrorText, KnownErrorsTakeTheHumanizedText) {
  const ErrorHumanizer humanize = [](std::string_view raw) -> std::optional<std::string> {
    if (raw.find("10001") != std::string_view::npos) return "Неверные параметры";
    return std::nullopt;
  };
  EXPECT_EQ(
      user_error_text("E. Response: {\"retCode\":10001,\"retMsg\":\"params error\"}", humanize),
      "Неверные параметры");
  EXPECT_EQ(user_error_text("E. Response: {\"retMsg\":\"other\"}", humanize), "other");
}

TEST(ProxyHint, AddedOnceForRequestsThatNeverGotAnswer) {
  const std::string failed = "error sending request for url (https://api.example.com/v5/time)";
  EXPECT_EQ(with_proxy_hint_text(failed),
            failed + " — возможно требуется прокси (Settings → Proxy)");
  EXPECT_EQ(with_proxy_hint(TextError{failed}),
            failed + " — возможно требуется прокси (Settings → Proxy)");
  EXPECT_EQ(with_proxy_hint_text("HTTP 403"), "HTTP 403");
}

}  // namespace
}  // namespace vantrell::core::exchanges::common

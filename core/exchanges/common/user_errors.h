#pragma once
// Turning a failed exchange operation's long technical text (connector errors ending with the
// exchange's raw JSON answer, HTTP client failures, nested causes) into one short line for a
// notification or a status line.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/error/error.h"

namespace vantrell::core::exchanges::common {

// The table of known exchange codes and phrases in the interface language: the user text of
// the error class the raw text belongs to, or none.
using ErrorHumanizer = std::function<std::optional<std::string>(std::string_view raw)>;

// The most characters the line keeps before "…" is added.
inline constexpr std::size_t kUserErrorMaxChars = 120;

// The humanizer's text when it knows the error; else the exchange's own message from the
// JSON after "Response: {" (the first non-blank string among "msg", "message", "retMsg",
// "sMsg", "label", "error"), else the whole text; then its first line, trimmed, cut to 120
// characters plus "…". Never fails; an empty text gives an empty line.
std::string user_error_text(std::string_view raw, const ErrorHumanizer& humanize = {});

// The hint added to a load failure whose request never reached the exchange.
inline constexpr std::string_view kProxyHint = " — возможно требуется прокси (Settings → Proxy)";

// The error's text, with kProxyHint appended when it holds "error sending request for url".
std::string with_proxy_hint(ErrorRef error);
std::string with_proxy_hint_text(std::string_view text);

}  // namespace vantrell::core::exchanges::common

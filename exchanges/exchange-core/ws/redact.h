#pragma once
// Texts that may carry secrets, made safe for log lines and error texts: login and auth frames,
// API keys, signatures, tokens and listen keys are cut to a short prefix.
#include <string>
#include <string_view>

namespace vantrell::exchange_core {

// The first four characters of a secret and "..." (a secret of at most four characters: "...").
std::string secret_prefix(std::string_view secret);

// A frame text for a log line: the values of secret-bearing JSON keys ("apiKey", "sign",
// "signature", "passphrase", "password", "token", "listenKey", "secret", ...) are cut to
// a prefix; in a login or auth frame every string value longer than 8 characters is cut too.
std::string redact_frame_for_log(std::string_view text);

// A URL for a log line: secret-bearing query values and long path segments (listen keys,
// tokens) are cut to a prefix; user info is removed.
std::string redact_url_for_log(std::string_view url);

// A key shortened for display: at most 10 characters unchanged, else its first 4 characters,
// "..." and its last 4 (characters, not bytes).
std::string append_truncated(std::string_view text);

}  // namespace vantrell::exchange_core

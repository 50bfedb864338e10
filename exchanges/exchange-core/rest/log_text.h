#pragma once
// The log form of a reply body: what error texts carry and what connectors may log.
#include <cstddef>
#include <string>
#include <string_view>

namespace vantrell {
class JsonValue;
}

namespace vantrell::exchange_core {

// Bodies in error texts and logs are cut to this many bytes (on a character boundary).
inline constexpr std::size_t kLogBodyLimit = 1000;

// A reply body for logs and error messages. Pure, never fails.
//  - Valid JSON (blanks around it allowed, nesting up to 128 levels) is re-read as a value;
//    every array of two or more elements keeps its first element followed by
//    {"...": "<n> more"}; the values of secret members (listenKey, token, signature, apiKey,
//    secret, passphrase, password and their spellings) become "<redacted>"; the value is
//    written as pretty JSON (two blanks per level, keys in byte order).
//  - Other text has `key=value` / `"key": "value"` secrets redacted.
//  - Either form longer than kLogBodyLimit bytes becomes "<first bytes>... (<n> bytes total)".
std::string truncate_for_log(std::string_view text);

// Whether a member or parameter name names a secret (case, '_' and '-' ignored).
bool is_secret_name(std::string_view name);
// The text with the values of secret `name=value` and `"name": "value"` pairs replaced.
std::string redact_secrets(std::string_view text);
// `message` (a reader's error about `reply`) with every secret value of the reply replaced by
// "<redacted>" (a type error quotes the value it met) and cut like a body.
std::string scrub_reader_message(std::string_view message, std::string_view reply);

// A short, loggable stand-in for a key: its first four characters and "…" ("abcd…"), or
// "<empty>".
std::string key_prefix(std::string_view key);

// A JSON value as text: compact, or pretty (two blanks per level); keys in byte order.
std::string write_json_value(const JsonValue& value, bool pretty);

// The first `limit` bytes of `text`, moved back to a UTF-8 character boundary.
std::string_view utf8_prefix(std::string_view text, std::size_t limit);

}  // namespace vantrell::exchange_core

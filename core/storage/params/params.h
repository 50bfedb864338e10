#pragma once
// The build parameters: per-exchange settings that the executable carries as a YAML text of
// its own (not a file, not changeable by the user). Parsed once at start-up, read-only for
// the rest of the run:
//
//   exchanges:
//     Phemex:
//       order_prefix: "quembilorn_"
//
// Every record skips keys it does not know; a field given twice fails the parse; an exchange
// key must be a variant name exactly (case-sensitive). `exchanges` absent or null is an empty
// map; `order_prefix` and `broker_api` absent or null are none; `broker_api` needs both
// `key` and `secret`.
#include <boost/describe/class.hpp>

#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "base/debug/debug.h"
#include "base/serde/error.h"
#include "base/serde/record.h"
#include "core/market/exchange.h"

namespace vantrell::core::storage::params {

using market::ExchangeName;

// A broker key pair. The debug form never shows `secret`.
struct ApiKeys {
  std::string key;
  std::string secret;  // secret

  friend bool operator==(const ApiKeys&, const ApiKeys&) = default;

  // ApiKeys { key: "...", secret: <redacted> }
  void debug_fmt(DebugWriter& w) const;
};
BOOST_DESCRIBE_STRUCT(ApiKeys, (), (key, secret))
inline void serde_record(serde::RecordBuilder<ApiKeys>& r) {
  r.name("ApiKeys");
}

struct ExchangeParams {
  // The text every client order id of the exchange begins with.
  std::optional<std::string> order_prefix;
  std::optional<ApiKeys> broker_api;

  friend bool operator==(const ExchangeParams&, const ExchangeParams&) = default;
};
BOOST_DESCRIBE_STRUCT(ExchangeParams, (), (order_prefix, broker_api))
inline void serde_record(serde::RecordBuilder<ExchangeParams>& r) {
  r.name("ExchangeParams");
}

using ExchangeParamsMap = std::unordered_map<ExchangeName, ExchangeParams>;

struct Params {
  ExchangeParamsMap exchanges;

  friend bool operator==(const Params&, const Params&) = default;
};
BOOST_DESCRIBE_STRUCT(Params, (), (exchanges))
inline void serde_record(serde::RecordBuilder<Params>& r) {
  r.name("Params");
  r.field(&Params::exchanges).defaulted();
}

// The text built into the program. It sets no broker key pair.
inline constexpr std::string_view kBuildParamsYaml =
    "exchanges:\n"
    "  Phemex:\n"
    "    order_prefix: \"quembilorn_\"\n";

// Parses a build parameters text. A text without a document, or with more than one, fails.
std::expected<Params, SerdeError> parse_build_params(std::string_view yaml);

// The parameters of the built-in text. A text that does not parse stops the program with
// "Load app build failed." and the parse error, through the panic hook.
Params load_build_params();
// The same for a given text (the built-in one cannot fail).
Params load_build_params_from(std::string_view yaml);

}  // namespace vantrell::core::storage::params

#pragma once
// What an exchange refuses, as a table a simulator enforces. Each row names an endpoint (an
// HTTP method and path, or a WebSocket method with an empty HTTP method), one rule and the
// exchange's own refusal (HTTP status, error code, message). The simulator checks every
// request against its table before it answers, so a request the real exchange would refuse
// fails in our tests too.
//
//   const std::vector<test::ExchangeRule> kRules = {
//       {.method = "GET", .endpoint = "/api/v3/myTrades", .check = test::Required{"symbol"},
//        .status = 400, .code = -1102,
//        .message = "Mandatory parameter '{param}' was not sent, was empty/null, or malformed."},
//       {.method = "POST", .endpoint = "/api/v3/order", .check = test::Required{"price"},
//        .when = test::When{"type", {"LIMIT"}}, ...},
//   };
//   if (auto refusal = test::first_refusal(kRules, test::rule_request(recorded))) ...
//
// "{param}" in a message becomes the parameter the rule names. The exchange's error body and
// its signature check stay with its simulator; the table holds the parameter rules.
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "tests/support/http_server.h"

namespace vantrell::test {

// A request as the rules see it: parameters decoded (query and form body together).
struct RuleRequest {
  std::string method;    // "GET", "POST", ...; empty for a WebSocket request
  std::string endpoint;  // path, or the WebSocket method
  std::map<std::string, std::string> params;
};

// Query (and a form-encoded body, or the scalar members of a JSON object body) of a recorded
// HTTP request, percent-decoded.
RuleRequest rule_request(const RecordedRequest& request);
// The string, boolean and integer members of a JSON object body, as texts.
std::map<std::string, std::string> json_body_params(std::string_view body);
// "a=1&b=x%20y" decoded into pairs (last one wins).
std::map<std::string, std::string> decode_form(std::string_view text);

// The parameter is sent and not empty.
struct Required {
  std::string param;
};
// At least one of these parameters is sent.
struct RequiredOneOf {
  std::vector<std::string> params;
};
// When sent, the value is one of these.
struct OneOf {
  std::string param;
  std::vector<std::string> values;
};
// When sent, the text has at most `max` characters, each a letter, a digit or one of `extra`.
struct TextRule {
  std::string param;
  std::size_t max = 0;
  std::string extra;
};
// When sent, the value is a whole number no larger than `max`.
struct MaxValue {
  std::string param;
  std::int64_t max = 0;
};
// When both are sent, `end` - `start` (milliseconds) is at most `max_ms` and not negative.
struct MaxWindow {
  std::string start;
  std::string end;
  std::int64_t max_ms = 0;
};
// The parameter is not sent at all.
struct Forbidden {
  std::string param;
};
using RuleCheck =
    std::variant<Required, RequiredOneOf, OneOf, TextRule, MaxValue, MaxWindow, Forbidden>;

// The rule holds only when `param` has one of `values`.
struct When {
  std::string param;
  std::vector<std::string> values;
};

struct ExchangeRule {
  std::string method;
  std::string endpoint;
  RuleCheck check;
  std::optional<When> when;
  unsigned status = 400;
  std::int64_t code = 0;
  std::string message;
};

struct Refusal {
  unsigned status = 400;
  std::int64_t code = 0;
  std::string message;  // "{param}" filled in
  friend bool operator==(const Refusal&, const Refusal&) = default;
};

// The first row of the table the request breaks, in table order; none when it keeps them all.
std::optional<Refusal> first_refusal(std::span<const ExchangeRule> rules,
                                     const RuleRequest& request);

}  // namespace vantrell::test

#include "tests/support/exchange_rules.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "base/serde/json_value.h"

namespace vantrell::test {

namespace {

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Percent-decoding as a server reads a form: "%XX" is a byte, '+' a space.
std::string percent_decode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '%' && i + 2 < text.size()) {
      int hi = hex_digit(text[i + 1]);
      int lo = hex_digit(text[i + 2]);
      if (hi >= 0 && lo >= 0) {
        out.push_back(static_cast<char>(hi * 16 + lo));
        i += 2;
        continue;
      }
    }
    out.push_back(c == '+' ? ' ' : c);
  }
  return out;
}

std::optional<std::int64_t> whole_number(const std::string& text) {
  std::int64_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

const std::string* param(const RuleRequest& request, const std::string& name) {
  auto it = request.params.find(name);
  return it == request.params.end() ? nullptr : &it->second;
}

// The parameter the refusal names, or none when the rule holds.
std::optional<std::string> broken(const RuleCheck& check, const RuleRequest& request) {
  struct Visit {
    const RuleRequest& r;
    std::optional<std::string> operator()(const Required& rule) const {
      const std::string* v = param(r, rule.param);
      if (!v || v->empty()) return rule.param;
      return std::nullopt;
    }
    std::optional<std::string> operator()(const RequiredOneOf& rule) const {
      for (const auto& p : rule.params) {
        const std::string* v = param(r, p);
        if (v && !v->empty()) return std::nullopt;
      }
      return rule.params.empty() ? std::string() : rule.params.front();
    }
    std::optional<std::string> operator()(const OneOf& rule) const {
      const std::string* v = param(r, rule.param);
      if (!v) return std::nullopt;
      if (std::find(rule.values.begin(), rule.values.end(), *v) != rule.values.end()) {
        return std::nullopt;
      }
      return rule.param;
    }
    std::optional<std::string> operator()(const TextRule& rule) const {
      const std::string* v = param(r, rule.param);
      if (!v) return std::nullopt;
      if (v->empty() || v->size() > rule.max) return rule.param;
      for (char c : *v) {
        if (std::isalnum(static_cast<unsigned char>(c))) continue;
        if (rule.extra.find(c) != std::string::npos) continue;
        return rule.param;
      }
      return std::nullopt;
    }
    std::optional<std::string> operator()(const MaxValue& rule) const {
      const std::string* v = param(r, rule.param);
      if (!v) return std::nullopt;
      auto n = whole_number(*v);
      if (!n || *n > rule.max) return rule.param;
      return std::nullopt;
    }
    std::optional<std::string> operator()(const Forbidden& rule) const {
      if (param(r, rule.param)) return rule.param;
      return std::nullopt;
    }
    std::optional<std::string> operator()(const MaxWindow& rule) const {
      const std::string* s = param(r, rule.start);
      const std::string* e = param(r, rule.end);
      if (!s || !e) return std::nullopt;
      auto start = whole_number(*s);
      auto end = whole_number(*e);
      if (!start || !end || *end < *start || *end - *start > rule.max_ms) return rule.start;
      return std::nullopt;
    }
  };
  return std::visit(Visit{request}, check);
}

std::string fill(std::string message, std::string_view name) {
  const std::string_view token = "{param}";
  for (auto at = message.find(token); at != std::string::npos; at = message.find(token, at)) {
    message.replace(at, token.size(), name);
    at += name.size();
  }
  return message;
}

}  // namespace

std::map<std::string, std::string> decode_form(std::string_view text) {
  std::map<std::string, std::string> out;
  while (!text.empty()) {
    auto amp = text.find('&');
    std::string_view pair = text.substr(0, amp);
    if (!pair.empty()) {
      auto eq = pair.find('=');
      std::string key = percent_decode(pair.substr(0, eq));
      std::string value =
          eq == std::string_view::npos ? std::string() : percent_decode(pair.substr(eq + 1));
      out.insert_or_assign(std::move(key), std::move(value));
    }
    if (amp == std::string_view::npos) break;
    text.remove_prefix(amp + 1);
  }
  return out;
}

RuleRequest rule_request(const RecordedRequest& request) {
  RuleRequest out{.method = request.method, .endpoint = request.path, .params = {}};
  out.params = decode_form(request.query);
  auto type = request.header("Content-Type");
  if (!request.body.empty() && type &&
      type->find("application/x-www-form-urlencoded") != std::string::npos) {
    for (auto& [k, v] : decode_form(request.body)) out.params.insert_or_assign(k, std::move(v));
  } else if (!request.body.empty() && type && type->find("application/json") != std::string::npos) {
    for (auto& [k, v] : json_body_params(request.body)) out.params.insert_or_assign(k, std::move(v));
  }
  return out;
}

std::map<std::string, std::string> json_body_params(std::string_view body) {
  std::map<std::string, std::string> out;
  auto tree = JsonValue::parse(body);
  if (!tree || !tree->is_object()) return out;
  const auto& keys = tree->keys();
  const auto& values = tree->items();
  for (std::size_t i = 0; i < keys.size() && i < values.size(); ++i) {
    const JsonValue& v = values[i];
    switch (v.type()) {
      case JsonValue::Type::String:
        out.insert_or_assign(keys[i], v.as_string());
        break;
      case JsonValue::Type::Bool:
        out.insert_or_assign(keys[i], v.as_bool() ? "true" : "false");
        break;
      case JsonValue::Type::Int:
        out.insert_or_assign(keys[i], std::to_string(v.as_int()));
        break;
      case JsonValue::Type::UInt:
        out.insert_or_assign(keys[i], std::to_string(v.as_uint()));
        break;
      default:
        break;  // null, floats and containers are not parameters the rules read
    }
  }
  return out;
}

std::optional<Refusal> first_refusal(std::span<const ExchangeRule> rules,
                                     const RuleRequest& request) {
  for (const ExchangeRule& rule : rules) {
    if (!rule.method.empty() && rule.method != request.method) continue;
    if (rule.endpoint != request.endpoint) continue;
    if (rule.when) {
      const std::string* v = param(request, rule.when->param);
      if (!v || std::find(rule.when->values.begin(), rule.when->values.end(), *v) ==
                    rule.when->values.end()) {
        continue;
      }
    }
    if (auto name = broken(rule.check, request)) {
      return Refusal{.status = rule.status, .code = rule.code, .message = fill(rule.message, *name)};
    }
  }
  return std::nullopt;
}

}  // namespace vantrell::test

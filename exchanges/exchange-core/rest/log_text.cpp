#include "exchanges/exchange-core/rest/log_text.h"

#include <fmt/format.h>

#include <array>
#include <cctype>
#include <vector>

#include "base/serde/error.h"
#include "base/serde/json_string.h"
#include "base/serde/json_value.h"

namespace vantrell::exchange_core {

namespace {

constexpr std::string_view kRedacted = "<redacted>";

std::string normalize_name(std::string_view name) {
  std::string out;
  out.reserve(name.size());
  for (char c : name) {
    if (c == '_' || c == '-') continue;
    out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return out;
}

bool ends_with(std::string_view s, std::string_view suffix) {
  return s.ends_with(suffix);
}

JsonValue shorten(const JsonValue& v) {
  switch (v.type()) {
    case JsonValue::Type::Array: {
      const auto& items = v.items();
      std::vector<JsonValue> out;
      if (!items.empty()) out.push_back(shorten(items[0]));
      if (items.size() >= 2) {
        std::vector<std::pair<std::string, JsonValue>> marker;
        marker.emplace_back("...", JsonValue::string(fmt::format("{} more", items.size() - 1)));
        out.push_back(JsonValue::object(std::move(marker)));
      }
      return JsonValue::array(std::move(out));
    }
    case JsonValue::Type::Object: {
      std::vector<std::pair<std::string, JsonValue>> members;
      members.reserve(v.size());
      for (std::size_t i = 0; i < v.size(); ++i) {
        const std::string& key = v.keys()[i];
        if (is_secret_name(key) && !v.items()[i].is_null()) {
          members.emplace_back(key, JsonValue::string(std::string(kRedacted)));
        } else {
          members.emplace_back(key, shorten(v.items()[i]));
        }
      }
      return JsonValue::object(std::move(members));
    }
    default:
      return v;
  }
}

void newline(std::string& out, int depth) {
  if (depth < 0) return;  // compact
  out += '\n';
  out.append(static_cast<std::size_t>(depth) * 2, ' ');
}

// depth < 0 writes the compact form.
void write_pretty(std::string& out, const JsonValue& v, int depth) {
  const int inner = depth < 0 ? depth : depth + 1;
  switch (v.type()) {
    case JsonValue::Type::Null:
      out += "null";
      break;
    case JsonValue::Type::Bool:
      out += v.as_bool() ? "true" : "false";
      break;
    case JsonValue::Type::Int:
      out += fmt::format("{}", v.as_int());
      break;
    case JsonValue::Type::UInt:
      out += fmt::format("{}", v.as_uint());
      break;
    case JsonValue::Type::Float:
      out += shortest_double(v.as_double());
      break;
    case JsonValue::Type::String:
      serde::append_json_string(out, v.as_string());
      break;
    case JsonValue::Type::Array: {
      if (v.size() == 0) {
        out += "[]";
        break;
      }
      out += '[';
      for (std::size_t i = 0; i < v.size(); ++i) {
        if (i) out += ',';
        newline(out, inner);
        write_pretty(out, v.items()[i], inner);
      }
      newline(out, depth);
      out += ']';
      break;
    }
    case JsonValue::Type::Object: {
      if (v.size() == 0) {
        out += "{}";
        break;
      }
      out += '{';
      for (std::size_t i = 0; i < v.size(); ++i) {
        if (i) out += ',';
        newline(out, inner);
        serde::append_json_string(out, v.keys()[i]);
        out += depth < 0 ? ":" : ": ";
        write_pretty(out, v.items()[i], inner);
      }
      newline(out, depth);
      out += '}';
      break;
    }
  }
}

std::string cap(std::string text) {
  if (text.size() <= kLogBodyLimit) return text;
  return fmt::format("{}... ({} bytes total)", utf8_prefix(text, kLogBodyLimit), text.size());
}

bool is_name_char(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
}

}  // namespace

std::string write_json_value(const JsonValue& value, bool pretty) {
  std::string out;
  write_pretty(out, value, pretty ? 0 : -1);
  return out;
}

bool is_secret_name(std::string_view name) {
  const std::string n = normalize_name(name);
  static constexpr std::array<std::string_view, 9> kExact = {"listenkey", "apikey",    "key",
                                                             "sign",      "secret",    "passphrase",
                                                             "password",  "signature", "token"};
  for (auto e : kExact) {
    if (n == e) return true;
  }
  return ends_with(n, "token") || ends_with(n, "secret") || ends_with(n, "signature") ||
         ends_with(n, "passphrase") || ends_with(n, "apikey") || ends_with(n, "listenkey") ||
         ends_with(n, "password") || ends_with(n, "secretkey") || ends_with(n, "privatekey");
}

std::string redact_secrets(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    if (!is_name_char(text[i]) || (i > 0 && is_name_char(text[i - 1]))) {
      out += text[i++];
      continue;
    }
    std::size_t end = i;
    while (end < text.size() && is_name_char(text[end])) ++end;
    std::string_view name = text.substr(i, end - i);
    out.append(name);
    i = end;
    if (!is_secret_name(name)) continue;
    // name, an optional closing quote, blanks, '=' or ':', blanks, an optional opening quote.
    std::size_t j = i;
    if (j < text.size() && text[j] == '"') ++j;
    while (j < text.size() && (text[j] == ' ' || text[j] == '\t')) ++j;
    if (j >= text.size() || (text[j] != '=' && text[j] != ':')) continue;
    ++j;
    while (j < text.size() && (text[j] == ' ' || text[j] == '\t')) ++j;
    bool quoted = j < text.size() && text[j] == '"';
    if (quoted) ++j;
    std::size_t v = j;
    if (quoted) {
      while (v < text.size() && text[v] != '"') {
        if (text[v] == '\\' && v + 1 < text.size()) ++v;
        ++v;
      }
    } else {
      while (v < text.size() && text[v] != '&' && text[v] != ',' && text[v] != ';' &&
             text[v] != '}' && text[v] != ']' && text[v] != '"' && text[v] != '\'' &&
             !std::isspace(static_cast<unsigned char>(text[v]))) {
        ++v;
      }
    }
    if (v == j) continue;  // an empty value shows nothing anyway
    out.append(text.substr(i, j - i));
    out += kRedacted;
    i = v;
  }
  return out;
}

namespace {

void collect_secret_values(const JsonValue& v, std::vector<std::string>& out) {
  if (v.is_array()) {
    for (const auto& item : v.items()) collect_secret_values(item, out);
  } else if (v.is_object()) {
    for (std::size_t i = 0; i < v.size(); ++i) {
      const JsonValue& item = v.items()[i];
      if (is_secret_name(v.keys()[i]) && item.is_string() && !item.as_string().empty()) {
        out.push_back(item.as_string());
      } else {
        collect_secret_values(item, out);
      }
    }
  }
}

}  // namespace

std::string scrub_reader_message(std::string_view message, std::string_view reply) {
  std::string out(message);
  if (auto parsed = JsonValue::parse(reply)) {
    std::vector<std::string> secrets;
    collect_secret_values(*parsed, secrets);
    for (const auto& secret : secrets) {
      for (std::size_t at = out.find(secret); at != std::string::npos;
           at = out.find(secret, at + kRedacted.size())) {
        out.replace(at, secret.size(), kRedacted);
      }
    }
  }
  return cap(std::move(out));
}

std::string key_prefix(std::string_view key) {
  if (key.empty()) return "<empty>";
  return std::string(utf8_prefix(key, 4)) + "\xe2\x80\xa6";
}

std::string_view utf8_prefix(std::string_view text, std::size_t limit) {
  if (text.size() <= limit) return text;
  std::size_t n = limit;
  // Byte n starts the first character left out; step back over continuation bytes.
  while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
  return text.substr(0, n);
}

std::string truncate_for_log(std::string_view text) {
  auto parsed = JsonValue::parse(text);
  if (parsed) {
    std::string pretty;
    write_pretty(pretty, shorten(*parsed), 0);
    return cap(std::move(pretty));
  }
  return cap(redact_secrets(text));
}

}  // namespace vantrell::exchange_core

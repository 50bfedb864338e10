#include "exchanges/exchange-core/rest/json_request.h"

#include <array>
#include <cctype>

#include "exchanges/exchange-core/errors/header_error.h"

namespace vantrell::exchange_core {

namespace {

std::string lower(std::string_view s) {
  std::string out(s);
  for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

enum class Charset { Utf8, Windows1252, Utf16Le, Utf16Be };

void put_utf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

constexpr char32_t kReplacement = 0xFFFD;

// UTF-8 with every maximal invalid subpart replaced by U+FFFD.
std::string decode_utf8(std::string_view in) {
  std::string out;
  out.reserve(in.size());
  std::size_t i = 0;
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(in[k]); };
  while (i < in.size()) {
    unsigned char b = byte(i);
    if (b < 0x80) {
      out += static_cast<char>(b);
      ++i;
      continue;
    }
    int need = 0;
    unsigned char lo = 0x80, hi = 0xBF;
    if (b >= 0xC2 && b <= 0xDF) {
      need = 1;
    } else if (b >= 0xE0 && b <= 0xEF) {
      need = 2;
      if (b == 0xE0) lo = 0xA0;
      if (b == 0xED) hi = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
      need = 3;
      if (b == 0xF0) lo = 0x90;
      if (b == 0xF4) hi = 0x8F;
    } else {
      put_utf8(out, kReplacement);
      ++i;
      continue;
    }
    std::size_t j = i + 1;
    int got = 0;
    while (got < need && j < in.size()) {
      unsigned char c = byte(j);
      unsigned char l = got == 0 ? lo : 0x80, h = got == 0 ? hi : 0xBF;
      if (c < l || c > h) break;
      ++j;
      ++got;
    }
    if (got == need) {
      out.append(in.substr(i, j - i));
    } else {
      put_utf8(out, kReplacement);
    }
    i = j;
  }
  return out;
}

constexpr std::array<char16_t, 32> kWindows1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

std::string decode_windows1252(std::string_view in) {
  std::string out;
  out.reserve(in.size() * 2);
  for (char ch : in) {
    auto b = static_cast<unsigned char>(ch);
    if (b < 0x80) {
      out += static_cast<char>(b);
    } else if (b < 0xA0) {
      put_utf8(out, kWindows1252High[b - 0x80]);
    } else {
      put_utf8(out, b);
    }
  }
  return out;
}

std::string decode_utf16(std::string_view in, bool little) {
  std::string out;
  out.reserve(in.size());
  auto unit = [&](std::size_t k) -> char16_t {
    auto a = static_cast<unsigned char>(in[k]), b = static_cast<unsigned char>(in[k + 1]);
    return static_cast<char16_t>(little ? (a | (b << 8)) : ((a << 8) | b));
  };
  std::size_t i = 0;
  while (i + 1 < in.size()) {
    char16_t u = unit(i);
    i += 2;
    if (u >= 0xD800 && u <= 0xDBFF) {
      if (i + 1 < in.size()) {
        char16_t v = unit(i);
        if (v >= 0xDC00 && v <= 0xDFFF) {
          i += 2;
          put_utf8(out, 0x10000 + ((char32_t(u) - 0xD800) << 10) + (v - 0xDC00));
          continue;
        }
      }
      put_utf8(out, kReplacement);
    } else if (u >= 0xDC00 && u <= 0xDFFF) {
      put_utf8(out, kReplacement);
    } else {
      put_utf8(out, u);
    }
  }
  if (i < in.size()) put_utf8(out, kReplacement);  // an odd byte left over
  return out;
}

std::optional<Charset> charset_by_label(std::string_view label) {
  const std::string l = lower(trim(label));
  if (l == "utf-8" || l == "utf8" || l == "unicode-1-1-utf-8") return Charset::Utf8;
  static constexpr std::string_view k1252[] = {
      "iso-8859-1", "iso8859-1",  "iso_8859-1",  "iso88591",        "latin1",        "l1",
      "ascii",      "us-ascii",   "cp1252",      "cp819",           "ibm819",        "windows-1252",
      "x-cp1252",   "iso-ir-100", "csisolatin1", "iso_8859-1:1987", "ansi_x3.4-1968"};
  for (auto k : k1252) {
    if (l == k) return Charset::Windows1252;
  }
  if (l == "utf-16le" || l == "utf-16" || l == "unicode" || l == "ucs-2") return Charset::Utf16Le;
  if (l == "utf-16be" || l == "unicodefffe") return Charset::Utf16Be;
  return std::nullopt;
}

// The charset parameter of a Content-Type value, when the value is visible ASCII and has the
// shape of a media type.
std::optional<std::string> charset_param(std::string_view content_type) {
  for (char c : content_type) {
    auto u = static_cast<unsigned char>(c);
    if ((u < 0x20 && c != '\t') || u >= 0x7F) return std::nullopt;
  }
  std::size_t semi = content_type.find(';');
  std::string_view essence = trim(content_type.substr(0, semi));
  std::size_t slash = essence.find('/');
  if (slash == std::string_view::npos || slash == 0 || slash + 1 == essence.size()) {
    return std::nullopt;
  }
  while (semi != std::string_view::npos) {
    std::string_view rest = content_type.substr(semi + 1);
    semi = rest.find(';');
    std::string_view param = trim(rest.substr(0, semi));
    content_type = rest;
    std::size_t eq = param.find('=');
    if (eq == std::string_view::npos) continue;
    if (lower(trim(param.substr(0, eq))) != "charset") continue;
    std::string_view value = trim(param.substr(eq + 1));
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
      value = value.substr(1, value.size() - 2);
    }
    return std::string(value);
  }
  return std::nullopt;
}

}  // namespace

std::string decode_body_text(std::string_view body, std::optional<std::string_view> content_type) {
  Charset charset = Charset::Utf8;
  if (content_type) {
    if (auto label = charset_param(*content_type)) {
      if (auto c = charset_by_label(*label)) charset = *c;
    }
  }
  if (body.starts_with("\xEF\xBB\xBF")) {
    charset = Charset::Utf8;
    body.remove_prefix(3);
  } else if (body.starts_with("\xFF\xFE")) {
    charset = Charset::Utf16Le;
    body.remove_prefix(2);
  } else if (body.starts_with("\xFE\xFF")) {
    charset = Charset::Utf16Be;
    body.remove_prefix(2);
  }
  switch (charset) {
    case Charset::Utf8:
      return decode_utf8(body);
    case Charset::Windows1252:
      return decode_windows1252(body);
    case Charset::Utf16Le:
      return decode_utf16(body, true);
    case Charset::Utf16Be:
      return decode_utf16(body, false);
  }
  return decode_utf8(body);
}

HttpClientError reply_read_failure(std::uint16_t status, const SerdeError& error,
                                   std::string_view text) {
  if (status >= 200 && status <= 299) {
    return HttpClientError::ParseError{scrub_reader_message(error.to_string(), text),
                                       truncate_for_log(text)};
  }
  return HttpClientError::HttpError{status, truncate_for_log(text)};
}

namespace rest_detail {

HttpClientError unwritable_body(const Url& url, const SerdeError& error) {
  return HttpClientError::Request{HttpTransportError(HttpTransportError::Kind::Builder,
                                                     url.to_log_string(), error.to_string())};
}

boost::asio::awaitable<std::expected<JsonReplyText, HttpClientError>> fetch_json_text(
    std::shared_ptr<ProxyClientCache> cache, HttpMethod method, Url url, HttpHeaders headers,
    std::optional<std::string> body_json) {
  auto client = cache->client_for_current_proxy();
  if (!client) co_return std::unexpected(std::move(client.error()));

  // A header value with a line break would split the request: refuse it before sending.
  for (const auto& [name, value] : headers) {
    if (!is_valid_header_value(value) || !is_valid_header_value(name) || name.empty()) {
      co_return std::unexpected(HttpClientError::Request{HttpTransportError(
          HttpTransportError::Kind::Builder, url.to_log_string(), "failed to parse header value")});
    }
  }
  HttpRequest request;
  request.method = method;
  request.url = url.to_string();
  request.headers = std::move(headers);
  if (body_json) {
    if (!find_http_header(request.headers, "Content-Type")) {
      request.headers.emplace_back("Content-Type", "application/json");
    }
    request.body = std::move(body_json);
  }

  HttpClient sender = std::move(*client);
  auto response = co_await sender.send(std::move(request));
  if (!response) {
    const HttpTransportError& e = response.error();
    if (e.kind() != HttpTransportError::Kind::Body && (e.is_connect() || e.is_timeout())) {
      cache->provider().report_failure();
    }
    co_return std::unexpected(HttpClientError::Request{e});
  }
  JsonReplyText reply;
  reply.status = response->status;
  reply.text = decode_body_text(response->body, response->header("Content-Type"));
  co_return reply;
}

}  // namespace rest_detail

}  // namespace vantrell::exchange_core

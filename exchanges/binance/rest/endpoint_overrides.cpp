#include "exchanges/binance/rest/endpoint_overrides.h"

#include <fmt/format.h>

#include <array>
#include <utility>

namespace vantrell::exchanges::binance {
namespace {

std::string_view trim(std::string_view s) {
  const auto first = s.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(" \t\r");
  return s.substr(first, last - first + 1);
}

bool is_address(std::string_view v) {
  for (std::string_view scheme : {"http://", "https://", "ws://", "wss://"}) {
    if (v.starts_with(scheme) && v.size() > scheme.size()) return true;
  }
  return false;
}

struct Field {
  std::string_view key;
  std::string BinanceEndpoints::*member;
  bool address;
};

constexpr std::array kFields = {
    Field{"binance.spot_rest", &BinanceEndpoints::spot_rest, true},
    Field{"binance.futures_rest", &BinanceEndpoints::futures_rest, true},
    Field{"binance.spot_stream", &BinanceEndpoints::spot_stream, true},
    Field{"binance.futures_stream", &BinanceEndpoints::futures_stream, true},
    Field{"binance.spot_ws_api", &BinanceEndpoints::spot_ws_api, true},
    Field{"binance.futures_ws_api", &BinanceEndpoints::futures_ws_api, true},
    Field{"binance.ws_ca_file", &BinanceEndpoints::ws_ca_file, false},
};

}  // namespace

std::expected<BinanceEndpoints, std::string> apply_endpoint_overrides(BinanceEndpoints base,
                                                                      std::string_view text) {
  std::size_t number = 0;
  while (!text.empty()) {
    ++number;
    const auto end = text.find('\n');
    const std::string_view line = trim(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    if (line.empty() || line.front() == '#') continue;
    const auto eq = line.find('=');
    if (eq == std::string_view::npos) {
      return std::unexpected(fmt::format("line {}: expected key = value", number));
    }
    const std::string_view key = trim(line.substr(0, eq));
    const std::string_view value = trim(line.substr(eq + 1));
    const Field* field = nullptr;
    for (const auto& f : kFields) {
      if (f.key == key) field = &f;
    }
    if (!field) return std::unexpected(fmt::format("line {}: unknown key \"{}\"", number, key));
    if (field->address && !is_address(value)) {
      return std::unexpected(
          fmt::format("line {}: {} needs an http, https, ws or wss address", number, key));
    }
    // The tables keep addresses without a trailing slash: paths are appended to them.
    std::string v(value);
    while (field->address && v.ends_with('/')) v.pop_back();
    base.*(field->member) = std::move(v);
  }
  return base;
}

}  // namespace vantrell::exchanges::binance

#pragma once
// Reading and writing helpers shared by the order-book settings tests.
#include <initializer_list>
#include <sstream>
#include <string>
#include <string_view>

#include "base/serde/serde.h"

namespace order_book_test {

template <class T>
std::expected<T, vantrell::SerdeError> yaml(std::string_view text) {
  return vantrell::from_bytes<T>(vantrell::Format::Yaml, text);
}
template <class T>
std::expected<T, vantrell::SerdeError> ron(std::string_view text) {
  return vantrell::from_bytes<T>(vantrell::Format::Ron, text);
}

// The error message of a failed read without its place, or "ok".
template <class T>
std::string yaml_error(std::string_view text) {
  auto r = yaml<T>(text);
  return r ? std::string("ok") : r.error().message();
}
template <class T>
std::string ron_error(std::string_view text) {
  auto r = ron<T>(text);
  return r ? std::string("ok") : r.error().message();
}
template <class T>
std::string msgpack_error(std::string_view bytes) {
  auto r = vantrell::from_msgpack<T>(bytes);
  return r ? std::string("ok") : r.error().message();
}

template <class T>
std::string to_yaml(const T& value) {
  auto r = vantrell::to_bytes(vantrell::Format::Yaml, value);
  return r ? *r : "error: " + r.error().to_string();
}
template <class T>
std::string to_ron(const T& value) {
  auto r = vantrell::to_bytes(vantrell::Format::Ron, value);
  return r ? *r : "error: " + r.error().to_string();
}

// A block mapping without the lines of the given top-level keys.
inline std::string without(std::string_view text, std::initializer_list<std::string_view> keys) {
  std::istringstream in{std::string(text)};
  std::string out, line;
  while (std::getline(in, line)) {
    bool drop = false;
    for (auto k : keys) drop = drop || line.starts_with(std::string(k) + ":");
    if (!drop) out += line + "\n";
  }
  return out;
}

// The twelve required keys of an order-book section, each on one line.
inline constexpr std::string_view kRequiredOrderBook =
    "max_depth: 300\n"
    "scroll_step: 4\n"
    "auto_center_threshold: 5\n"
    "max_volume_percentile: '1.0'\n"
    "dynamic_price_rescale: true\n"
    "values_in: Quote\n"
    "show_ping_duration: 60\n"
    "trades: {visible: 50, grouping_interval: 200, extend_grouping: true, min_size_filter: '0', "
    "min_size_keep_gap: '0', min_value_label: '0', values_in: Quote}\n"
    "trading: {order_values_in: Quote, position_values_in: Quote, hotkey_order_volume_limited: "
    "false}\n"
    "instant_order_display: true\n"
    "fonts: {order_book: {size: 12, bold: false}, total_placed_orders: {size: 12, bold: false}, "
    "scale: {size: 16, bold: false}, ping: {size: 12, bold: false}, position: {size: 14, bold: "
    "false}, volume_presets: {size: 14, bold: false}, trade_print: {size: 28, bold: false}}\n"
    "volume_presets: {values_in: Quote, presets: 5, quote: {persist_user_values: false, default: "
    "[], exchanges: {}}}\n";

}  // namespace order_book_test

#pragma once
// Maps keyed by exchange name in their stored form: a mapping whose keys are the exchanges'
// variant names as text. Reading takes the keys as text first (a repeated key: the later
// value wins), then turns each into an `ExchangeName`; a key that names no exchange fails
// the read with "Unknown exchange: <key>". A YAML key with nothing after it is an empty map.
//
// `OverrideMap<T>` is the per-exchange override map of a settings record (`exchange_overrides`
// of the order-book and chart settings): each exchange owns a whole record of the same type,
// copied deeply with the map and compared by value.
#include <expected>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "base/serde/codec.h"
#include "base/serde/error.h"
#include "base/serde/record.h"
#include "core/market/exchange.h"

namespace vantrell::core::storage::settings::shared {

using market::ExchangeName;

// The exchange a stored key names, compared exactly; else "Unknown exchange: <text>".
std::expected<ExchangeName, SerdeError> exchange_name_from_key(std::string_view text);

namespace detail {

// Whether a first token stands for a YAML key with an empty value (read as an empty map).
bool is_empty_yaml_value(const serde::Deserializer& de, const serde::Token& first);

// Reads a text-keyed map of V and turns its keys into exchanges; `wrap` turns each V into the
// mapped value of the result.
template <class Result, class V, class Wrap>
serde::Status read_exchange_keyed(serde::Deserializer& de, const serde::Token& first, Result& out,
                                  Wrap wrap) {
  out.clear();
  if (is_empty_yaml_value(de, first)) return {};
  std::map<std::string, V> text_keyed;
  if (auto st = serde::read_value_from(serde::type_desc<std::map<std::string, V>>(), &text_keyed,
                                       de, first);
      !st) {
    return st;
  }
  Result converted;
  for (auto& [key, value] : text_keyed) {
    auto name = exchange_name_from_key(key);
    if (!name) return std::unexpected(name.error());
    converted.insert_or_assign(*name, wrap(std::move(value)));
  }
  out = std::move(converted);
  return {};
}

}  // namespace detail

// Per-field codec of a `std::map<ExchangeName, V>` in the stored form above.
template <class V>
class ExchangeKeyedMap final : public serde::TypedCodec<std::map<ExchangeName, V>> {
 public:
  using Map = std::map<ExchangeName, V>;
  serde::Status read_typed(serde::Deserializer& de, const serde::Token& first,
                           Map& out) const override {
    return detail::read_exchange_keyed<Map, V>(de, first, out, [](V&& v) { return std::move(v); });
  }
  void write_typed(serde::Serializer& s, const Map& map) const override {
    s.map_begin(map.size());
    for (const auto& [name, value] : map) {
      s.key();
      s.string(market::to_string(name));
      s.value();
      serde::write_value(serde::type_desc<V>(), &value, s);
    }
    s.map_end();
  }
  bool is_empty_typed(const Map& map) const override { return map.empty(); }
};

// An exchange -> owned record map that copies its records deeply and compares them by value.
template <class T>
class OverrideMap : public std::map<ExchangeName, std::unique_ptr<T>> {
  using Base = std::map<ExchangeName, std::unique_ptr<T>>;

 public:
  OverrideMap() = default;
  OverrideMap(const OverrideMap& other) : Base() {
    for (const auto& [name, record] : other) {
      if (record) this->emplace(name, std::make_unique<T>(*record));
    }
  }
  OverrideMap(OverrideMap&&) noexcept = default;
  OverrideMap& operator=(const OverrideMap& other) {
    if (this != &other) {
      OverrideMap copy(other);
      *this = std::move(copy);
    }
    return *this;
  }
  OverrideMap& operator=(OverrideMap&&) noexcept = default;
  ~OverrideMap() = default;

  // The record of `name`, or null.
  const T* get(ExchangeName name) const {
    auto it = this->find(name);
    return it == this->end() ? nullptr : it->second.get();
  }
  T* get(ExchangeName name) {
    auto it = this->find(name);
    return it == this->end() ? nullptr : it->second.get();
  }

  friend bool operator==(const OverrideMap& a, const OverrideMap& b) {
    if (a.size() != b.size()) return false;
    for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib) {
      if (ia->first != ib->first) return false;
      if (!ia->second || !ib->second) {
        if (ia->second.get() != ib->second.get()) return false;
        continue;
      }
      if (!(*ia->second == *ib->second)) return false;
    }
    return true;
  }
};

// The stored form of an `OverrideMap<T>`: the exchange-keyed mapping of T records.
template <class T>
class OverrideMapCodec final : public serde::TypedCodec<OverrideMap<T>> {
 public:
  serde::Status read_typed(serde::Deserializer& de, const serde::Token& first,
                           OverrideMap<T>& out) const override {
    return detail::read_exchange_keyed<OverrideMap<T>, T>(
        de, first, out, [](T&& v) { return std::make_unique<T>(std::move(v)); });
  }
  void write_typed(serde::Serializer& s, const OverrideMap<T>& map) const override {
    std::size_t n = 0;
    for (const auto& entry : map) n += entry.second ? 1 : 0;
    s.map_begin(n);
    for (const auto& [name, record] : map) {
      if (!record) continue;
      s.key();
      s.string(market::to_string(name));
      s.value();
      serde::write_value(serde::type_desc<T>(), record.get(), s);
    }
    s.map_end();
  }
  bool is_empty_typed(const OverrideMap<T>& map) const override { return map.empty(); }
};

template <class T>
const serde::Codec& serde_codec(const OverrideMap<T>*) {
  static const OverrideMapCodec<T> codec;
  return codec;
}

}  // namespace vantrell::core::storage::settings::shared

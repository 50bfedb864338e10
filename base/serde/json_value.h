#pragma once
// A parsed JSON value tree. Exchange streams parse each frame once into a tree, pick the
// record by a key inside it, and read the record from the tree (`from_json_value`).
//
// An object keeps one value per key (the last of a repeated key) and holds its keys in
// ascending byte order, so records read from a tree see the keys in that order.
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "base/serde/error.h"

namespace vantrell {

class JsonValue {
 public:
  enum class Type : std::uint8_t { Null, Bool, Int, UInt, Float, String, Array, Object };

  JsonValue() = default;
  static JsonValue null() { return {}; }
  static JsonValue boolean(bool v);
  static JsonValue integer(std::int64_t v);
  static JsonValue unsigned_integer(std::uint64_t v);
  static JsonValue floating(double v);
  static JsonValue string(std::string v);
  static JsonValue array(std::vector<JsonValue> items);
  // Sorts the members by key and keeps the last value of a repeated key.
  static JsonValue object(std::vector<std::pair<std::string, JsonValue>> members);

  // Parses one JSON document (blanks around it allowed, nesting up to 128 levels). The
  // error carries " at line L column C".
  static std::expected<JsonValue, SerdeError> parse(std::string_view text);

  Type type() const { return type_; }
  bool is_null() const { return type_ == Type::Null; }
  bool is_bool() const { return type_ == Type::Bool; }
  bool is_number() const { return type_ == Type::Int || type_ == Type::UInt || type_ == Type::Float; }
  bool is_string() const { return type_ == Type::String; }
  bool is_array() const { return type_ == Type::Array; }
  bool is_object() const { return type_ == Type::Object; }

  bool as_bool() const { return b_; }
  std::int64_t as_int() const { return i_; }
  std::uint64_t as_uint() const { return u_; }
  double as_double() const;
  const std::string& as_string() const { return s_; }
  // Array elements, or object values (in key order).
  const std::vector<JsonValue>& items() const { return items_; }
  // Object keys, ascending; parallel to items().
  const std::vector<std::string>& keys() const { return keys_; }
  std::size_t size() const { return items_.size(); }

  // The member of an object, or null when absent (or not an object).
  const JsonValue* find(std::string_view key) const;

  friend bool operator==(const JsonValue&, const JsonValue&) = default;

 private:
  Type type_ = Type::Null;
  bool b_ = false;
  std::int64_t i_ = 0;
  std::uint64_t u_ = 0;
  double f_ = 0;
  std::string s_;
  std::vector<std::string> keys_;
  std::vector<JsonValue> items_;
};

}  // namespace vantrell

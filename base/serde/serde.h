#pragma once
// The public face of the serialization layer: read and write declared types (record.h) in
// JSON, MessagePack, and, through their engines, RON and YAML.
//
//   auto chart = vantrell::from_json<Chart>(text);        // std::expected<Chart, SerdeError>
//   std::string bytes = vantrell::to_msgpack(*chart);
//   auto again = vantrell::from_bytes<Chart>(vantrell::Format::Ron, ron_text);
//
// Three reading roads behave differently, as their sources do: `from_json` reads straight
// from the text (document order, a repeated field refused, errors carry the line and
// column), `from_json_value` reads a parsed tree (keys in byte order, the last of a repeated
// key kept), and tagged or untagged enums read through a buffered content tree (document
// order, integer widths kept).
#include <cstddef>
#include <expected>
#include <span>
#include <string>
#include <string_view>

#include "base/serde/engine.h"
#include "base/serde/error.h"
#include "base/serde/json_value.h"
#include "base/serde/record.h"

namespace vantrell {

namespace serde {
Status read_json(std::string_view text, const TypeDesc& desc, void* out);
Status read_json_value(const JsonValue& value, const TypeDesc& desc, void* out);
Status read_msgpack(std::string_view bytes, const TypeDesc& desc, void* out);
std::expected<std::string, SerdeError> write_json(const TypeDesc& desc, const void* value,
                                                  bool pretty);
std::expected<std::string, SerdeError> write_msgpack(const TypeDesc& desc, const void* value);
Status read_format(Format format, std::string_view input, const TypeDesc& desc, void* out);
std::expected<std::string, SerdeError> write_format(Format format, const TypeDesc& desc,
                                                    const void* value);
// Stops the program on a value that its type can never write (a JSON map keyed by records).
[[noreturn]] void unwritable(const SerdeError& error);

template <class T>
std::expected<T, SerdeError> finish_read(T&& value, const Status& status) {
  if (!status) return std::unexpected(status.error());
  return std::move(value);
}
}  // namespace serde

template <class T>
std::expected<T, SerdeError> from_json(std::string_view text) {
  T value{};
  auto st = serde::read_json(text, serde::type_desc<T>(), &value);
  return serde::finish_read(std::move(value), st);
}

template <class T>
std::expected<T, SerdeError> from_json_value(const JsonValue& tree) {
  T value{};
  auto st = serde::read_json_value(tree, serde::type_desc<T>(), &value);
  return serde::finish_read(std::move(value), st);
}

template <class T>
std::expected<T, SerdeError> from_msgpack(std::string_view bytes) {
  T value{};
  auto st = serde::read_msgpack(bytes, serde::type_desc<T>(), &value);
  return serde::finish_read(std::move(value), st);
}

template <class T>
std::expected<T, SerdeError> from_msgpack(std::span<const std::byte> bytes) {
  return from_msgpack<T>(
      std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// JSON text: compact, or pretty with two blanks of indentation.
template <class T>
std::string to_json(const T& value, bool pretty = false) {
  auto out = serde::write_json(serde::type_desc<T>(), &value, pretty);
  if (!out) serde::unwritable(out.error());
  return std::move(*out);
}

// MessagePack: records as maps in declared order, unit cases as names, shortest forms.
template <class T>
std::string to_msgpack(const T& value) {
  auto out = serde::write_msgpack(serde::type_desc<T>(), &value);
  if (!out) serde::unwritable(out.error());
  return std::move(*out);
}

template <class T>
std::expected<T, SerdeError> from_bytes(Format format, std::string_view input) {
  T value{};
  auto st = serde::read_format(format, input, serde::type_desc<T>(), &value);
  return serde::finish_read(std::move(value), st);
}

// The stored form of a value: pretty JSON, MessagePack, or the RON/YAML engines' form.
template <class T>
std::expected<std::string, SerdeError> to_bytes(Format format, const T& value) {
  return serde::write_format(format, serde::type_desc<T>(), &value);
}

}  // namespace vantrell

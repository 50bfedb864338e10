#pragma once
// A value as compact RON: the tokens of the stored form without blanks, line breaks or
// trailing commas, as exported files carry it ("(version:1,filters:(...))").
#include <expected>
#include <string>

#include "base/serde/error.h"
#include "base/serde/record.h"

namespace vantrell {

namespace serde {
std::expected<std::string, SerdeError> write_ron_compact(const TypeDesc& desc, const void* value);
}  // namespace serde

template <class T>
std::expected<std::string, SerdeError> to_ron_compact(const T& value) {
  return serde::write_ron_compact(serde::type_desc<T>(), &value);
}

}  // namespace vantrell

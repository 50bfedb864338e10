#pragma once
// Format engines as a whole: read a whole input into a typed value, write a whole value.
//
// JSON and MessagePack are built into this component. The RON and YAML engines live in
// the components `vantrell_base_serde_ron` (base/serde/ron/) and `vantrell_base_serde_yaml`
// (base/serde/yaml/); each defines the matching function below in `<format>_engine.cpp`
// (ron_engine.cpp, yaml_engine.cpp). The serde component's CMakeLists.txt links a
// component whose folder holds that file and turns on its slot, so that `from_bytes` and
// `to_bytes` dispatch to it; until then those formats report "format not available".
#include <expected>
#include <string>
#include <string_view>

#include "base/serde/deserializer.h"
#include "base/serde/serializer.h"

namespace vantrell {

enum class Format { Json, Yaml, Ron, MessagePack };

namespace serde {

class FormatEngine {
 public:
  virtual ~FormatEngine() = default;
  // Reads exactly one top-level value of `desc` from the whole input into `out`.
  virtual Status read(std::string_view input, const TypeDesc& desc, void* out) const = 0;
  // Writes the value in the format's stored form (pretty where the format has one).
  virtual std::expected<std::string, SerdeError> write(const TypeDesc& desc,
                                                       const void* value) const = 0;
};

// The engine of a format, or null when it is not linked in.
const FormatEngine* format_engine(Format format);

// Defined by base/serde/ron/ and base/serde/yaml/.
const FormatEngine& ron_engine();
const FormatEngine& yaml_engine();

}  // namespace serde
}  // namespace vantrell

#pragma once
// JsonValue as a field: any value, kept whole as a parsed tree (a map's repeated key keeps its
// later value). Including this header makes every JsonValue field use it; an untagged enum
// with a JsonValue case takes whatever its other cases refuse.
#include <string>

#include "base/serde/codec.h"
#include "base/serde/json_value.h"

namespace vantrell {

namespace serde {

class AnyJsonValue final : public TypedCodec<JsonValue> {
 public:
  Status read_typed(Deserializer& de, const Token& t, JsonValue& out) const override;
  void write_typed(Serializer& s, const JsonValue& v) const override;
};

}  // namespace serde

const serde::Codec& serde_codec(const JsonValue*);

namespace serde {
// The description of a parsed value for "invalid type: <found>" ("integer `5`", "map", ...).
std::string describe_json(const JsonValue& v);
}  // namespace serde

}  // namespace vantrell

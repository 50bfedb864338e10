#include "exchanges/exchange-core/errors/connector_cases.h"

namespace vantrell::exchange_core {

std::string ProtobufDecodeError::to_string() const {
  std::string out = "failed to decode Protobuf message: ";
  for (const auto& [message, field] : stack) {
    out += message;
    out += '.';
    out += field;
    out += ": ";
  }
  out += description;
  return out;
}

void ProtobufDecodeError::debug_fmt(DebugWriter& w) const {
  w.debug_struct("DecodeError").field("description", description).field("stack", stack).finish();
}

namespace cases {

void Json::debug_fmt(DebugWriter& w) const {
  auto t = w.debug_tuple("Json");
  if (error.has_position()) {
    struct Inner {
      const SerdeError* e;
      void debug_fmt(DebugWriter& w) const {
        w.debug_struct("Error")
            .field("message", e->message())
            .field("line", e->line())
            .field("column", e->column())
            .finish();
      }
    };
    t.field(Inner{&error});
  } else {
    struct Inner {
      const SerdeError* e;
      void debug_fmt(DebugWriter& w) const {
        w.debug_struct("Error").field("message", e->message()).finish();
      }
    };
    t.field(Inner{&error});
  }
  t.finish();
}

}  // namespace cases

}  // namespace vantrell::exchange_core

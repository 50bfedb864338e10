#include "exchanges/exchange-core/errors/connector_cases.h"

namespace vantrell::exchange_core {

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

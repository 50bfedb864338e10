#pragma once
// The dedicated proxy service's reply ("/proxy/assign"), tagged by "status": "Ok" with the
// assigned proxy and its times, or "None".
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "base/serde/record.h"

namespace vantrell::core::records {

struct WireProxy {
  std::string host;
  std::uint16_t port = 0;
  std::string user;
  std::string pass;
  std::string type;  // as the service names it
  friend bool operator==(const WireProxy&, const WireProxy&) = default;
};
BOOST_DESCRIBE_STRUCT(WireProxy, (), (host, port, user, pass, type))
inline void serde_record(serde::RecordBuilder<WireProxy>& r) {
  r.name("WireProxy");
  r.field(&WireProxy::type).defaulted();
}

struct AssignOk {
  WireProxy proxy;
  std::int64_t expires_unix = 0;                   // Unix seconds
  std::optional<std::int64_t> refresh_after_unix;  // Unix seconds
  friend bool operator==(const AssignOk&, const AssignOk&) = default;
};
BOOST_DESCRIBE_STRUCT(AssignOk, (), (proxy, expires_unix, refresh_after_unix))
inline void serde_record(serde::RecordBuilder<AssignOk>& r) {
  r.name("Ok");
}

struct AssignNone {
  friend bool operator==(const AssignNone&, const AssignNone&) = default;
};
BOOST_DESCRIBE_STRUCT(AssignNone, (), ())
inline void serde_record(serde::RecordBuilder<AssignNone>& r) {
  r.name("None").shape(serde::Shape::Unit);
}

struct AssignResponse : std::variant<AssignOk, AssignNone> {
  using variant::variant;
};
inline void serde_record(serde::VariantBuilder<AssignResponse>& v) {
  v.name("AssignResponse").internal("status");
}

}  // namespace vantrell::core::records

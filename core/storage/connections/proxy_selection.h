#pragma once
// How an account's (or an exchange's) traffic reaches the exchange: `auto` (the default: no
// proxy unless the router's fallback is active), `direct`, `builtin` (the system's own
// proxies) or `custom` with the name of a proxy of data/proxies.yaml. Stored tagged by
// `kind`:
//
//   proxy:                 proxy:
//     kind: auto             kind: custom
//                            name: office
//
// Two readers: the strict one (ProxySelectionCodec, the type's own codec: a map holding
// `kind` once, or a sequence whose first element is the tag; the tag is the text or its
// index 0..3) and the lenient one of a connection's `proxy` field (ConnectionProxyCodec),
// which also takes the older form, an optional proxy name: null gives `auto`, any text a
// `custom` choice of that name. A value neither reader takes fails with "data did not match
// any variant of untagged enum Compat".
#include <boost/describe/enum.hpp>

#include <cstdint>
#include <string>
#include <string_view>

#include "base/serde/codec.h"

namespace vantrell::core::storage::connections {

enum class ProxySelectionKind : std::uint8_t { Auto, Direct, Builtin, Custom };
BOOST_DESCRIBE_ENUM(ProxySelectionKind, Auto, Direct, Builtin, Custom)

struct ProxySelection {
  ProxySelectionKind kind = ProxySelectionKind::Auto;
  std::string name;  // Custom only: the proxy's name, kept exactly as given

  static ProxySelection automatic() { return {}; }
  static ProxySelection direct() { return {ProxySelectionKind::Direct, {}}; }
  static ProxySelection builtin() { return {ProxySelectionKind::Builtin, {}}; }
  static ProxySelection custom(std::string name) {
    return {ProxySelectionKind::Custom, std::move(name)};
  }
  friend bool operator==(const ProxySelection&, const ProxySelection&) = default;
};

// "auto", "direct", "builtin", "custom".
std::string_view proxy_selection_tag(ProxySelectionKind kind);

// The strict reader and the tagged writer.
class ProxySelectionCodec final : public serde::TypedCodec<ProxySelection> {
 public:
  serde::Status read_typed(serde::Deserializer& de, const serde::Token& first,
                           ProxySelection& out) const override;
  void write_typed(serde::Serializer& s, const ProxySelection& v) const override;
};

// The lenient reader of a connection's `proxy` field (older forms included); writes as the
// strict codec.
class ConnectionProxyCodec final : public serde::TypedCodec<ProxySelection> {
 public:
  serde::Status read_typed(serde::Deserializer& de, const serde::Token& first,
                           ProxySelection& out) const override;
  void write_typed(serde::Serializer& s, const ProxySelection& v) const override;
};

const serde::Codec& serde_codec(const ProxySelection*);

}  // namespace vantrell::core::storage::connections

#pragma once
// "data/dedicated_proxy.ron": the last answer of the proxy-provisioning service, so that a
// proxy that is still valid can be used at the next start before the service answers again.
// The proxy's password is kept in the credential store; the file holds empty text there.
//
//   (
//       proxy: Some((
//           name: "__dedicated",
//           scheme: Socks5,
//           address: "203.0.113.7:1080",
//           username: "u",
//           password: "",
//       )),
//       expires_unix: Some(1704070800),
//       refresh_after_unix: None,
//   )
#include <boost/describe.hpp>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>

#include "base/serde/record.h"
#include "core/storage/error.h"
#include "core/storage/io.h"

namespace vantrell {
class DebugWriter;
}

namespace vantrell::core::storage::connections {

enum class ProxyScheme { Http, Socks5 };
BOOST_DESCRIBE_ENUM(ProxyScheme, Http, Socks5)
inline void serde_record(serde::EnumBuilder<ProxyScheme>& e) {
  e.name("ProxyScheme");
}

struct Proxy {
  std::string name;
  ProxyScheme scheme = ProxyScheme::Http;
  std::string address;  // host:port
  std::string username;
  std::string password;  // kept in the credential store; empty in files
  friend bool operator==(const Proxy&, const Proxy&) = default;
};
BOOST_DESCRIBE_STRUCT(Proxy, (), (name, scheme, address, username, password))
inline void serde_record(serde::RecordBuilder<Proxy>& r) {
  r.name("Proxy");
  r.field(&Proxy::scheme).defaulted();
}
// The debug form keeps the credentials out: a user name or password that is set shows as
// "<redacted>", and an address written as a URL loses its "user:password@".
void debug_fmt(DebugWriter& w, const Proxy& proxy);

struct DedicatedCache {
  std::optional<Proxy> proxy;
  std::optional<std::int64_t> expires_unix;        // Unix seconds
  std::optional<std::int64_t> refresh_after_unix;  // Unix seconds
  friend bool operator==(const DedicatedCache&, const DedicatedCache&) = default;
};
BOOST_DESCRIBE_STRUCT(DedicatedCache, (), (proxy, expires_unix, refresh_after_unix))
inline void serde_record(serde::RecordBuilder<DedicatedCache>& r) {
  r.name("DedicatedCache");
}

// Where the password lies in the credential store.
inline constexpr std::string_view kDedicatedProxyService = "vantrell.dedicated_proxy";
inline constexpr std::string_view kDedicatedProxyAccount = "password";

const Storage<DedicatedCache>& dedicated_proxy_store();

// The cache, or the store error (raw: logs nothing). A present proxy with an empty password
// takes it from the credential store (empty when there is none or the store fails).
std::expected<DedicatedCache, StoreError> load_dedicated_proxy_cache();

// Writes the cache; the password goes to the credential store first (a cache without a
// proxy deletes the item), and a failure there ends the save before the file is touched.
std::expected<void, StoreError> save_dedicated_proxy_cache(const DedicatedCache& cache);

// The start-up's read of the cache: the standard load steps around the raw load, then the
// proxy to put to use when one is cached and `expires_unix` lies after `now_unix` (logged
// INFO "dedicated proxy restored from cache" with `addr`, target vantrell::proxy_provision).
std::optional<Proxy> restore_dedicated_proxy(std::int64_t now_unix);

}  // namespace vantrell::core::storage::connections

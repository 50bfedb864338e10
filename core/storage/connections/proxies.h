#pragma once
// Two account-data stores saved like the settings file:
//   "data/proxies.yaml"  the user's proxies, `Proxies`: a mapping of proxy name to Proxy
//                        (name, scheme, address, username, password), no wrapping record;
//   "data/cloud.yaml"    the cloud link, `Cloud`: token and server_url, both always written
//                        (null when absent).
// Secrets (every proxy's password, the cloud token) live in the credential store, one item
// each; the file keeps empty text in their place. A plain secret found in a file (written
// before secrets moved out) is read as the secret and moves to the credential store at the
// next save. A save whose secret cannot be stored fails before the file is touched; nothing
// is ever written in the clear instead.
#include <expected>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "base/serde/record.h"
#include "core/storage/error.h"
#include "core/storage/io.h"
#include "core/storage/persist.h"
#include "core/storage/connections/dedicated_proxy.h"

namespace vantrell::core::storage::connections {

// The user's proxies by name; written in key order, which nothing relies on.
using Proxies = std::map<std::string, Proxy>;

struct Cloud {
  std::optional<std::string> token;       // secret; absent while no link exists
  std::optional<std::string> server_url;  // the service the link belongs to
  friend bool operator==(const Cloud&, const Cloud&) = default;
};
BOOST_DESCRIBE_STRUCT(Cloud, (), (token, server_url))
inline void serde_record(serde::RecordBuilder<Cloud>& r) {
  r.name("Cloud");
}

inline constexpr std::string_view kProxiesPath = "data/proxies.yaml";
inline constexpr std::string_view kCloudPath = "data/cloud.yaml";
// Credential-store items: service kProxyPasswordService with the proxy's name as account;
// the cloud token under kCloudTokenService / kCloudTokenAccount.
inline constexpr std::string_view kProxyPasswordService = "vantrell.proxy";
inline constexpr std::string_view kCloudTokenService = "vantrell.cloud";
inline constexpr std::string_view kCloudTokenAccount = "token";

const storage::Storage<Proxies>& proxies_store();
const storage::Storage<Cloud>& cloud_store();

// The save jobs of the persist targets Data(Proxies) and Data(Cloud): the secrets go to the
// credential store, then the file is replaced atomically. The value is the job's own copy.
std::expected<void, storage::StoreError> proxies_save_job(const Proxies& proxies);
std::expected<void, storage::StoreError> cloud_save_job(const Cloud& cloud);

// The same as persist jobs owning their copy (targets Data(Proxies) and Data(Cloud)).
storage::SaveJob make_proxies_save_job(Proxies proxies);
storage::SaveJob make_cloud_save_job(Cloud cloud);

// The stored value with its secrets filled from the credential store, or the store error.
std::expected<Proxies, storage::StoreError> load_proxies();
std::expected<Cloud, storage::StoreError> load_cloud();

}  // namespace vantrell::core::storage::connections

#pragma once
// The stored exchange account of data/connections.yaml. Secrets (the API secret, the
// passphrase, the MEXC session cookie, the EdgeX signer key and the tokens) live in the platform
// credential store: the connections store moves them out before a save and back after a load
// (core/storage/secrets.h, with `for_each_secret` and `secret_account` below), so the file keeps
// empty text in their fields. The debug form never shows them.
#include <boost/describe/class.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/crypto/uuid.h"
#include "base/debug/debug.h"
#include "base/serde/codecs/uuid.h"
#include "base/serde/record.h"
#include "core/storage/connections/proxy_selection.h"
#include "core/market/exchange.h"

namespace vantrell::core::storage::connections {

using market::ExchangeName;

// The colour of a stored account that has none (red 74, green 144, blue 217).
inline constexpr std::uint32_t kDefaultConnectionColor = 0x4A90D9;

struct Connection {
  Uuid id;
  ExchangeName exchange_name = ExchangeName::Alor;
  bool futures = false;
  bool spot = false;
  bool forex = false;
  bool moex = false;
  bool enabled = false;
  std::string name;
  std::string api_key;
  std::string api_secret;                    // secret
  std::optional<std::string> pass;           // secret
  std::optional<std::string> u_id;           // secret
  ProxySelection proxy;                      // `auto` when the file has none
  std::optional<std::string> pub_key;        // secret
  std::optional<std::string> access_token;   // secret
  std::optional<std::string> refresh_token;  // secret
  std::optional<std::int64_t> ctid_account_id;
  std::uint32_t color = kDefaultConnectionColor;  // 0xRRGGBB, drawn opaque

  friend bool operator==(const Connection&, const Connection&) = default;

  // Name { ... } with every secret that holds text shown as <redacted>.
  void debug_fmt(DebugWriter& w) const;
};
BOOST_DESCRIBE_STRUCT(Connection, (),
                      (id, exchange_name, futures, spot, forex, moex, enabled, name, api_key,
                       api_secret, pass, u_id, proxy, pub_key, access_token, refresh_token,
                       ctid_account_id, color))
// Required: id, exchange_name, futures, spot, enabled, name, api_key, api_secret. forex and
// moex default to false, proxy to `auto`, color to kDefaultConnectionColor; an optional text
// or ctid_account_id that is absent (or null) is not written.
inline void serde_record(serde::RecordBuilder<Connection>& r) {
  r.name("Connection");
  r.field(&Connection::forex).defaulted(false);
  r.field(&Connection::moex).defaulted(false);
  r.field(&Connection::pass).optional().omit_if_absent();
  r.field(&Connection::u_id).optional().omit_if_absent();
  r.field(&Connection::proxy).defaulted(ProxySelection{}).codec<ConnectionProxyCodec>();
  r.field(&Connection::pub_key).optional().omit_if_absent();
  r.field(&Connection::access_token).optional().omit_if_absent();
  r.field(&Connection::refresh_token).optional().omit_if_absent();
  r.field(&Connection::ctid_account_id).optional().omit_if_absent();
  r.field(&Connection::color).defaulted(kDefaultConnectionColor);
}

// The credential-store service that holds connection secrets.
inline constexpr std::string_view kConnectionSecretService = "vantrell.connection";

// The credential-store account of one secret field of a connection: "<id>/<field>".
std::string secret_account(const Connection& connection, std::string_view field);

// Calls fn(field name, field) for each secret field, in declared order: api_secret (a
// std::string&), then pass, u_id, pub_key, access_token and refresh_token
// (std::optional<std::string>&).
template <class Fn>
void for_each_secret(Connection& c, Fn&& fn) {
  fn(std::string_view("api_secret"), c.api_secret);
  fn(std::string_view("pass"), c.pass);
  fn(std::string_view("u_id"), c.u_id);
  fn(std::string_view("pub_key"), c.pub_key);
  fn(std::string_view("access_token"), c.access_token);
  fn(std::string_view("refresh_token"), c.refresh_token);
}

// A fresh account of `exchange`: a new v4 id, a random colour of its own (`random_color`),
// every market flag and `enabled` off, empty texts and no optional value.
Connection new_connection(ExchangeName exchange);

// A colour of random hue at saturation 0.65 and value 0.9, packed 0xRRGGBB, drawn from this
// thread's generator.
std::uint32_t random_color();

// The colour of hue `hue` degrees ([0, 360)) at saturation 0.65 and value 0.9.
std::uint32_t color_from_hue(float hue);

}  // namespace vantrell::core::storage::connections

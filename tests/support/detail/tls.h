#pragma once
// The server-side TLS context of the loopback servers. Included only by tests/support.
#include <boost/asio/ssl/context.hpp>

#include "tests/support/test_certificates.h"

namespace vantrell::test::detail {

// With `other_host`, the server shows the trusted authority's certificate for another host.
inline boost::asio::ssl::context make_server_tls_context(bool other_host = false) {
  namespace ssl = boost::asio::ssl;
  ssl::context ctx(ssl::context::tls_server);
  ctx.set_options(ssl::context::default_workarounds | ssl::context::no_sslv2 |
                  ssl::context::no_sslv3 | ssl::context::no_tlsv1 | ssl::context::no_tlsv1_1);
  const auto& certs = test_certificates();
  ctx.use_certificate_chain_file(
      (other_host ? certs.other_host_cert_file : certs.server_cert_file).string());
  ctx.use_private_key_file(
      (other_host ? certs.other_host_key_file : certs.server_key_file).string(), ssl::context::pem);
  return ctx;
}

}  // namespace vantrell::test::detail

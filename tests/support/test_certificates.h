#pragma once

#include <filesystem>
#include <string>

namespace vantrell::test {

// A certificate authority and a server certificate for "localhost" and 127.0.0.1, made at run
// time with OpenSSL (EC P-256) and written to a fresh temporary folder. Point a client at
// `ca_file` (curl's CAINFO, Asio's load_verify_file) to trust the loopback servers.
struct TestCertificates {
  std::filesystem::path folder;
  std::filesystem::path ca_file;           // the CA certificate, PEM
  std::filesystem::path server_cert_file;  // the server certificate, PEM
  std::filesystem::path server_key_file;   // the server's private key, PEM
  std::string ca_pem;
  std::string server_cert_pem;
  std::string server_key_pem;
  // A server certificate from the same authority for another host name only ("other.example"),
  // with its key: a client that checks host names refuses it at "localhost" and 127.0.0.1.
  std::filesystem::path other_host_cert_file;
  std::filesystem::path other_host_key_file;
};

// The certificates of this test process: made once on first use, removed at exit.
const TestCertificates& test_certificates();

}  // namespace vantrell::test

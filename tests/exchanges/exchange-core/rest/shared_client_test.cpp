#include "exchanges/exchange-core/rest/shared_client.h"

#include <gtest/gtest.h>

#include <thread>

#include "base/async/async.h"
#include "base/async/runtime.h"
#include "tests/support/http_server.h"

namespace vantrell::exchange_core {
namespace {

Runtime& global_runtime() {
  static Runtime& rt =
      Runtime::start_global(RuntimeOptions{.worker_threads = 2, .blocking_threads = 2});
  return rt;
}

TEST(SharedHttpClient, OneClientForEveryCallerWithTheFixedSettings) {
  global_runtime();
  std::optional<HttpClient> a, b;
  std::thread t1([&] { a = shared_http_client(); });
  std::thread t2([&] { b = shared_http_client(); });
  t1.join();
  t2.join();
  ASSERT_TRUE(a && b);
  EXPECT_TRUE(*a == *b);
  EXPECT_TRUE(shared_http_client() == *a);

  const auto& s = a->settings();
  EXPECT_EQ(s.connect_timeout, std::chrono::seconds(5));
  EXPECT_EQ(s.request_timeout, std::chrono::seconds(30));
  EXPECT_EQ(s.max_idle_per_host, 16u);
  EXPECT_EQ(s.idle_timeout, std::chrono::seconds(600));
  EXPECT_TRUE(s.tcp_nodelay);
  EXPECT_TRUE(s.https_only);
  EXPECT_TRUE(s.use_system_proxy);
  EXPECT_FALSE(s.proxy.has_value());
}

TEST(SharedHttpClient, PlainHttpIsRefusedBeforeConnecting) {
  auto& rt = global_runtime();
  test::ScriptedHttpServer server;  // plain HTTP
  server.add_route("GET", "/x", test::CannedResponse{.body = "{}"});
  HttpClient client = shared_http_client();
  HttpRequest request{HttpMethod::Get, server.url("/x")};
  auto r = block_on(rt, client.send(std::move(request)));
  ASSERT_TRUE(r.has_value());
  ASSERT_FALSE(r->has_value());
  EXPECT_EQ(r->error().kind(), HttpTransportError::Kind::Builder);
  EXPECT_EQ(server.accepted_connections(), 0u);
}

}  // namespace
}  // namespace vantrell::exchange_core

#include "exchanges/exchange-core/rest/json_time_provider.h"

#include <gtest/gtest.h>

#include <boost/describe/class.hpp>

#include "base/serde/record.h"
#include "base/time/clock.h"
#include "tests/exchanges/exchange-core/rest/sample_error.h"
#include "tests/exchanges/exchange-core/rest/rest_fixture.h"
#include "tests/support/http_server.h"

namespace vantrell::exchange_core {
// Records handed to header templates live outside the anonymous namespace (GCC's
// subobject-linkage check on coroutine frames instantiated in a header).
namespace time_provider_test {

struct BitrueTime {
  std::int64_t serverTime = 0;
};
BOOST_DESCRIBE_STRUCT(BitrueTime, (), (serverTime))
void serde_record(serde::RecordBuilder<BitrueTime>& r) {
  r.name("ServerTime");
}

std::optional<DateTime> bitrue_time(const BitrueTime& t) {
  return DateTime::from_timestamp_millis(t.serverTime);
}

}  // namespace time_provider_test

namespace {

using time_provider_test::BitrueTime;

class ServerTimeRequest : public ::testing::Test, public test_rest::RestFixture {
 protected:
  std::shared_ptr<ServerTimeProvider> provider_for(const std::string& path) {
    return json_time_provider<BitrueTime, test_rest::SampleError>(cache, *Url::parse(server.url(path)),
                                                       &time_provider_test::bitrue_time);
  }
  test::ScriptedHttpServer server{{.tls = true}};
};

TEST_F(ServerTimeRequest, SyncsFromTheServerTimeRequest) {
  ManualClock clock(*DateTime::from_timestamp_millis(1'700'000'000'000), {});
  ScopedManualClock scoped(clock);
  server.add_route("GET", "/api/v1/time",
                   test::CannedResponse{.body = R"({"serverTime":1700000000250})"});
  auto provider = provider_for("/api/v1/time");
  TimeSyncSettings settings{.attempts = 2, .period = std::nullopt};
  auto sync = block_on(rt, sync_time_offset(provider, settings));
  ASSERT_TRUE(sync.has_value() && sync->has_value());
  EXPECT_EQ((*sync)->offset(), TimeDelta::milliseconds(250));
  EXPECT_EQ((*sync)->synced_now(), 1'700'000'000'250);
  EXPECT_EQ(server.requests().size(), 2u);
}

TEST_F(ServerTimeRequest, FailuresArriveAsTheConnectorsError) {
  server.add_route("GET", "/api/v1/time", test::CannedResponse{.status = 502, .body = "down"});
  auto provider = provider_for("/api/v1/time");
  auto answer = block_on(rt, provider->server_time());
  ASSERT_TRUE(answer.has_value());
  ASSERT_FALSE(answer->has_value());
  ASSERT_TRUE(answer->error().is<test_rest::SampleError>());
  EXPECT_EQ(answer->error().to_string(), "HTTP 502 Bad Gateway error. Response: down");

  server.add_route("GET", "/far",
                   test::CannedResponse{.body = R"({"serverTime":9223372036854775807})"});
  auto far = block_on(rt, provider_for("/far")->server_time());
  ASSERT_FALSE(far->has_value());
  EXPECT_EQ(far->error().to_string(), "Time conversion error");
}

}  // namespace
}  // namespace vantrell::exchange_core

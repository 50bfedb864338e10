#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "base/serde/serde.h"
#include "exchanges/ctrader/records/accounts.h"

namespace {

using namespace vantrell::exchanges::ctrader::records;

template <class T>
std::string json_result(std::string_view text) {
  auto r = vantrell::from_json<T>(text);
  return r ? std::string("ok") : r.error().message();
}

TEST(CTraderAccounts, AccountList) {
  auto r = vantrell::from_json<AccountListResponse>(
      R"({"data": [{"accountId": 7, "live": false}, {"accountId": 8}]})");
  ASSERT_TRUE(r) << r.error().to_string();
  EXPECT_EQ((*r->data)[0].live, std::optional<bool>(false));
  EXPECT_EQ((*r->data)[1].live, std::nullopt);
  auto none = vantrell::from_json<AccountListResponse>(R"({"data": null})");
  EXPECT_FALSE(none->data);
  EXPECT_EQ(*none, *vantrell::from_json<AccountListResponse>("{}  \n"));
  auto err = vantrell::from_json<AccountListResponse>(R"({"errorCode": "E", "description": "D"})");
  EXPECT_EQ(err->error_code, "E");
  EXPECT_EQ(json_result<AccountListResponse>(R"({"data": [{"accountId": "7"}]})"),
            "invalid type: string \"7\", expected i64");
  EXPECT_EQ(json_result<AccountListResponse>(R"({"data": [[7]]})"),
            "invalid length 1, expected struct AccountInfo with 5 elements");
  EXPECT_NE(json_result<AccountListResponse>(R"({"data": nul})"), "ok");
  EXPECT_NE(json_result<AccountListResponse>(R"({} x)"), "ok");
}

}  // namespace

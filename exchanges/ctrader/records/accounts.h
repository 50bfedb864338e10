#pragma once
// The cTrader account service's list of trading accounts ("/connect/tradingaccounts").
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/serde/record.h"

namespace vantrell::exchanges::ctrader::records {

struct AccountInfo {
  std::int64_t account_id = 0;
  std::optional<std::int64_t> account_number;
  std::optional<bool> live;
  std::optional<std::string> broker_name;
  std::optional<std::string> deposit_currency;
  friend bool operator==(const AccountInfo&, const AccountInfo&) = default;
};
BOOST_DESCRIBE_STRUCT(AccountInfo, (),
                      (account_id, account_number, live, broker_name, deposit_currency))
inline void serde_record(serde::RecordBuilder<AccountInfo>& r) {
  r.name("AccountInfo").rename_all(serde::RenameRule::Camel);
}

struct AccountListResponse {
  std::optional<std::vector<AccountInfo>> data;
  std::optional<std::string> error_code;
  std::optional<std::string> description;
  friend bool operator==(const AccountListResponse&, const AccountListResponse&) = default;
};
BOOST_DESCRIBE_STRUCT(AccountListResponse, (), (data, error_code, description))
inline void serde_record(serde::RecordBuilder<AccountListResponse>& r) {
  r.name("AccountListResponse").rename_all(serde::RenameRule::Camel);
}

}  // namespace vantrell::exchanges::ctrader::records

// The start-up load of the account logs and ledgers: defaults, corrupt files, trims and the
// trade log's key index.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "base/serde/serde.h"
#include "core/storage/startup/data_stores.h"
#include "platform/credentials/credentials.h"
#include "tests/core/storage/fixture.h"

namespace vantrell::core::storage::startup {
namespace {

using namespace storage_test;
using market::Exchange;
using market::ExchangeName;
using market::MarketType;
namespace cred = platform::credentials;
namespace logs = storage::logs;

DateTime at(std::string_view rfc3339) {
  return from_bytes<DateTime>(Format::Json, "\"" + std::string(rfc3339) + "\"").value();
}

const Exchange kOkxFutures{ExchangeName::Okx, MarketType::Futures};

class AccountLogsStart : public DataFolder {
 protected:
  std::size_t count(std::string_view text) const {
    const auto l = logs_.lines();
    return static_cast<std::size_t>(std::count_if(l.begin(), l.end(), [&](const std::string& s) {
      return s.find(text) != std::string::npos;
    }));
  }
  std::shared_ptr<cred::InMemoryCredentialStore> creds_ =
      std::make_shared<cred::InMemoryCredentialStore>();
  cred::ScopedCredentialStore scoped_creds_{creds_};
};

TEST_F(AccountLogsStart, FirstStartSavesEmptyStores) {
  const DataStores stores = load_data_stores();
  for (std::string_view label : {"Trade log", "Funding log", "Equity log", "Spot cost basis",
                                 "FinRes reset", "Dismissed orders"}) {
    EXPECT_EQ(count("INFO vantrell_core::storage::io: " + std::string(label) +
                    " file not found, creating default storage"),
              1u)
        << label;
  }
  for (std::string_view file :
       {"spot_cost_basis.ron", "finres_reset.ron", "dismissed_orders.ron"}) {
    EXPECT_EQ(read_text(path("data") / file), "(\n    records: [],\n)") << file;
  }
  EXPECT_EQ(read_text(path("data/equity_log.ron")), "(\n    entries: [],\n)");
  EXPECT_EQ(read_text(path("data/funding_log.ron")), "(\n    entries: [],\n)");
  EXPECT_EQ(read_text(path("data/trade_log.msgpack")), logs::encode_trade_log_msgpack({}));
  EXPECT_TRUE(stores.trade_log.entries->empty());
  EXPECT_TRUE(stores.trade_log.key_index.has_value());
}

TEST_F(AccountLogsStart, CorruptStoresAreSetAside) {
  write_text(path("data/trade_log.msgpack"), "");
  write_text(path("data/spot_cost_basis.ron"), "(records: [(asset: \"BTC\")])");
  write_text(path("data/equity_log.ron"), "(entries: [(per_account: {})])");
  const DataStores stores = load_data_stores();
  EXPECT_TRUE(stores.spot_cost_basis.records.empty());
  for (std::string_view label : {"Trade log", "Spot cost basis", "Equity log"}) {
    EXPECT_EQ(count("ERROR vantrell_core::storage::io: " + std::string(label) +
                    " load error, creating default storage"),
              1u)
        << label;
  }
  for (std::string_view file : {"trade_log.msgpack", "spot_cost_basis.ron", "equity_log.ron"}) {
    EXPECT_TRUE(fs::exists(path("data") / (std::string(file) + ".corrupt-1704067200.bak"))) << file;
  }
  EXPECT_EQ(read_text(path("data/spot_cost_basis.ron")), "(\n    records: [],\n)");
}

TEST_F(AccountLogsStart, LogsAreTrimmedInMemoryOnly) {
  // The clock stands at 2024-01-01T00:00:00Z.
  logs::TradeLogEntry old_fill{kOkxFutures,
                               "k",
                               "1",
                               "BTC-USDT",
                               "USDT",
                               Decimal(1),
                               Decimal(1),
                               Decimal(0),
                               Decimal(0),
                               logs::TradeSide::Buy,
                               at("2023-09-01T00:00:00Z")};
  logs::TradeLogEntry new_fill = old_fill;
  new_fill.order_id = "2";
  new_fill.time = at("2023-12-01T00:00:00Z");
  ASSERT_TRUE(logs::save_trade_log({old_fill, new_fill}));
  ASSERT_TRUE(
      logs::save_funding_log({{kOkxFutures, "k", "S", Decimal(1), at("2023-09-01T00:00:00Z")},
                              {kOkxFutures, "k", "S", Decimal(1), at("2023-12-01T00:00:00Z")}}));
  ASSERT_TRUE(logs::save_equity_log(
      {{at("2023-12-01T00:00:00Z"), {}, {}}, {at("2023-09-01T00:00:00Z"), {}, {}}}));
  const std::string trade_file = read_text(path("data/trade_log.msgpack"));

  const DataStores stores = load_data_stores();
  ASSERT_EQ(stores.trade_log.entries->size(), 1u);
  EXPECT_EQ(stores.trade_log.entries->front().order_id, "2");
  EXPECT_EQ(stores.trade_log.revision, 1u);
  ASSERT_TRUE(stores.trade_log.key_index);
  EXPECT_EQ(*stores.trade_log.key_index,
            (logs::TradeLogKeySet{logs::fill_record_from_live(new_fill)}));
  EXPECT_EQ(stores.funding_log.entries.size(), 1u);
  EXPECT_EQ(stores.funding_log.revision, 1u);
  EXPECT_EQ(stores.equity_log.entries.size(), 1u);
  EXPECT_EQ(stores.equity_log.revision, 1u);
  EXPECT_EQ(read_text(path("data/trade_log.msgpack")), trade_file);
}

}  // namespace
}  // namespace vantrell::core::storage::startup

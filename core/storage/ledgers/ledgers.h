#pragma once
// The three account ledgers of the data folder. Each file's root is a record with the single
// field `records`, a list of its `Record` in stored order; an account is its `Exchange` with
// the connection's `api_key`:
//
//   "data/spot_cost_basis.ron"   SpotCostBasis: exchange, api_key, asset, entry (decimal)
//   "data/finres_reset.ron"      FinResReset: exchange, api_key, baseline (decimal)
//   "data/dismissed_orders.ron"  DismissedOrders: exchange, api_key, order_id
//
// Every field of a record is required; the loads keep records exactly as stored (no merging,
// no reordering). Decimals are written as quoted text with their own scale and read from text
// (plain or scientific), an integer or a float. The loads return the value or the error (a
// missing file is the not-found I/O error) and log nothing; the start-up loader applies the
// store rule. The saves replace the whole file atomically and log nothing.
#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "base/decimal/decimal.h"
#include "base/serde/codecs/decimal.h"
#include "base/serde/record.h"
#include "core/market/exchange.h"
#include "core/storage/error.h"
#include "core/storage/io.h"
#include "core/storage/persist.h"

namespace vantrell::core::storage::ledgers {

using market::Exchange;
using storage::StoreError;

inline constexpr std::string_view kSpotCostBasisPath = "data/spot_cost_basis.ron";
inline constexpr std::string_view kFinResResetPath = "data/finres_reset.ron";
inline constexpr std::string_view kDismissedOrdersPath = "data/dismissed_orders.ron";

// ---- Spot cost basis -------------------------------------------------------------------

namespace spot_cost_basis {
// The entry figure of one asset held by one account.
struct Record {
  Exchange exchange;
  std::string api_key;
  std::string asset;
  Decimal entry;
  friend bool operator==(const Record&, const Record&) = default;
};
BOOST_DESCRIBE_STRUCT(Record, (), (exchange, api_key, asset, entry))
inline void serde_record(serde::RecordBuilder<Record>& r) {
  r.name("Record");
}
}  // namespace spot_cost_basis

struct SpotCostBasis {
  std::vector<spot_cost_basis::Record> records;
  friend bool operator==(const SpotCostBasis&, const SpotCostBasis&) = default;
};
BOOST_DESCRIBE_STRUCT(SpotCostBasis, (), (records))
inline void serde_record(serde::RecordBuilder<SpotCostBasis>& r) {
  r.name("SpotCostBasis");
}

const storage::Storage<SpotCostBasis>& spot_cost_basis_store();
std::expected<SpotCostBasis, StoreError> load_spot_cost_basis();
std::expected<void, StoreError> save_spot_cost_basis(
    const std::vector<spot_cost_basis::Record>& records);

// ---- FinRes reset ----------------------------------------------------------------------

namespace finres_reset {
// The result figure of one account at its last reset.
struct Record {
  Exchange exchange;
  std::string api_key;
  Decimal baseline;
  friend bool operator==(const Record&, const Record&) = default;
};
BOOST_DESCRIBE_STRUCT(Record, (), (exchange, api_key, baseline))
inline void serde_record(serde::RecordBuilder<Record>& r) {
  r.name("Record");
}
}  // namespace finres_reset

struct FinResReset {
  std::vector<finres_reset::Record> records;
  friend bool operator==(const FinResReset&, const FinResReset&) = default;
};
BOOST_DESCRIBE_STRUCT(FinResReset, (), (records))
inline void serde_record(serde::RecordBuilder<FinResReset>& r) {
  r.name("FinResReset");
}

const storage::Storage<FinResReset>& finres_reset_store();
std::expected<FinResReset, StoreError> load_finres_reset();
std::expected<void, StoreError> save_finres_reset(const FinResReset& value);

// Sets the baseline of the account: replaces it in the first record of that exchange and API
// key (compared byte for byte), else appends a record.
void set_finres_baseline(FinResReset& value, const Exchange& exchange, std::string_view api_key,
                         const Decimal& baseline);

// ---- Dismissed orders ------------------------------------------------------------------

namespace dismissed_orders {
// An order the user cancelled from the markets dialog.
struct Record {
  Exchange exchange;
  std::string api_key;
  std::string order_id;
  friend bool operator==(const Record&, const Record&) = default;
};
BOOST_DESCRIBE_STRUCT(Record, (), (exchange, api_key, order_id))
inline void serde_record(serde::RecordBuilder<Record>& r) {
  r.name("Record");
}
}  // namespace dismissed_orders

struct DismissedOrders {
  std::vector<dismissed_orders::Record> records;
  friend bool operator==(const DismissedOrders&, const DismissedOrders&) = default;
};
BOOST_DESCRIBE_STRUCT(DismissedOrders, (), (records))
inline void serde_record(serde::RecordBuilder<DismissedOrders>& r) {
  r.name("DismissedOrders");
}

const storage::Storage<DismissedOrders>& dismissed_orders_store();
std::expected<DismissedOrders, StoreError> load_dismissed_orders();
std::expected<void, StoreError> save_dismissed_orders(
    const std::vector<dismissed_orders::Record>& records);

// Appends the order unless an equal record exists; true when it was added.
bool insert_dismissed_order(std::vector<dismissed_orders::Record>& records,
                            const Exchange& exchange, std::string_view api_key,
                            std::string_view order_id);

// The save jobs of the persist targets Data(SpotCostBasis), Data(FinResReset) and
// Data(DismissedOrders): each owns its copy of the records.
storage::SaveJob make_spot_cost_basis_save_job(std::vector<spot_cost_basis::Record> records);
storage::SaveJob make_finres_reset_save_job(FinResReset value);
storage::SaveJob make_dismissed_orders_save_job(std::vector<dismissed_orders::Record> records);

}  // namespace vantrell::core::storage::ledgers

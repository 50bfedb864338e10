#include "core/storage/ledgers/ledgers.h"

#include "core/storage/store_table.h"

namespace vantrell::core::storage::ledgers {

const storage::Storage<SpotCostBasis>& spot_cost_basis_store() {
  static const storage::Storage<SpotCostBasis> store(storage::store_spec(kSpotCostBasisPath));
  return store;
}

std::expected<SpotCostBasis, StoreError> load_spot_cost_basis() {
  return spot_cost_basis_store().try_load();
}

std::expected<void, StoreError> save_spot_cost_basis(
    const std::vector<spot_cost_basis::Record>& records) {
  return spot_cost_basis_store().save(SpotCostBasis{records});
}

const storage::Storage<FinResReset>& finres_reset_store() {
  static const storage::Storage<FinResReset> store(storage::store_spec(kFinResResetPath));
  return store;
}

std::expected<FinResReset, StoreError> load_finres_reset() {
  return finres_reset_store().try_load();
}

std::expected<void, StoreError> save_finres_reset(const FinResReset& value) {
  return finres_reset_store().save(value);
}

void set_finres_baseline(FinResReset& value, const Exchange& exchange, std::string_view api_key,
                         const Decimal& baseline) {
  for (auto& record : value.records) {
    if (record.exchange == exchange && record.api_key == api_key) {
      record.baseline = baseline;
      return;
    }
  }
  value.records.push_back({exchange, std::string(api_key), baseline});
}

const storage::Storage<DismissedOrders>& dismissed_orders_store() {
  static const storage::Storage<DismissedOrders> store(storage::store_spec(kDismissedOrdersPath));
  return store;
}

std::expected<DismissedOrders, StoreError> load_dismissed_orders() {
  return dismissed_orders_store().try_load();
}

std::expected<void, StoreError> save_dismissed_orders(
    const std::vector<dismissed_orders::Record>& records) {
  return dismissed_orders_store().save(DismissedOrders{records});
}

storage::SaveJob make_spot_cost_basis_save_job(std::vector<spot_cost_basis::Record> records) {
  return [r = std::move(records)] { return save_spot_cost_basis(r); };
}

storage::SaveJob make_finres_reset_save_job(FinResReset value) {
  return [v = std::move(value)] { return save_finres_reset(v); };
}

storage::SaveJob make_dismissed_orders_save_job(std::vector<dismissed_orders::Record> records) {
  return [r = std::move(records)] { return save_dismissed_orders(r); };
}

bool insert_dismissed_order(std::vector<dismissed_orders::Record>& records,
                            const Exchange& exchange, std::string_view api_key,
                            std::string_view order_id) {
  for (const auto& record : records) {
    if (record.exchange == exchange && record.api_key == api_key && record.order_id == order_id) {
      return false;
    }
  }
  records.push_back({exchange, std::string(api_key), std::string(order_id)});
  return true;
}

}  // namespace vantrell::core::storage::ledgers

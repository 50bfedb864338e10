#include "exchanges/bybit/rest/endpoints.h"

#include <mutex>
#include <shared_mutex>
#include <utility>

namespace vantrell::exchanges::bybit {

namespace {

struct Table {
  std::shared_mutex mutex;
  BybitEndpoints endpoints;
};

Table& table() {
  static Table t;
  return t;
}

}  // namespace

BybitEndpoints bybit_endpoints() {
  std::shared_lock lock(table().mutex);
  return table().endpoints;
}

BybitEndpoints set_bybit_endpoints(BybitEndpoints endpoints) {
  std::unique_lock lock(table().mutex);
  return std::exchange(table().endpoints, std::move(endpoints));
}

}  // namespace vantrell::exchanges::bybit

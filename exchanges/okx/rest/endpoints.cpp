#include "exchanges/okx/rest/endpoints.h"

#include <mutex>
#include <utility>

namespace vantrell::exchanges::okx {

namespace {
std::mutex& table_mutex() {
  static std::mutex m;
  return m;
}
OkxEndpoints& table() {
  static OkxEndpoints t;
  return t;
}
}  // namespace

OkxEndpoints okx_endpoints() {
  std::lock_guard lock(table_mutex());
  return table();
}

OkxEndpoints set_okx_endpoints(OkxEndpoints endpoints) {
  std::lock_guard lock(table_mutex());
  return std::exchange(table(), std::move(endpoints));
}

}  // namespace vantrell::exchanges::okx

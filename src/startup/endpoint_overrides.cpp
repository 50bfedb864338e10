#include "src/startup/endpoint_overrides.h"

#include <fmt/format.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "base/log/log.h"
#include "exchanges/binance/rest/endpoint_overrides.h"

namespace vantrell::startup {
namespace {
constexpr const char* kLogTarget = "vantrell::endpoints";
}

void apply_endpoint_overrides_from_environment() {
  const char* path = std::getenv(std::string(kEndpointsFileVariable).c_str());
  if (path == nullptr || *path == '\0') return;
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  if (in) text << in.rdbuf();
  if (!in) {
    VLOG_ERROR(kLogTarget, "Endpoint overrides not applied", kv("file", path),
               kv("error", "cannot read the file"));
    fmt::print(stderr, "Endpoint overrides not applied: cannot read {}\n", path);
    return;
  }
  namespace binance = exchanges::binance;
  auto table = binance::apply_endpoint_overrides(binance::binance_endpoints(), text.str());
  if (!table) {
    VLOG_ERROR(kLogTarget, "Endpoint overrides not applied", kv("file", path),
               kv("error", table.error()));
    fmt::print(stderr, "Endpoint overrides not applied: {}: {}\n", path, table.error());
    return;
  }
  binance::set_binance_endpoints(std::move(*table));
  VLOG_WARN(kLogTarget, "Exchange endpoints overridden", kv("file", path));
  fmt::print(stderr, "Exchange endpoints overridden by {}\n", path);
}

}  // namespace vantrell::startup

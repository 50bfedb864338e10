#include "core/storage/params/client_order_id.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <string_view>

#include "base/crypto/uuid.h"
#include "base/log/log.h"
#include "base/time/clock.h"

namespace vantrell::core::storage::params {
namespace {

constexpr const char* kLogTarget = "vantrell_core::storage::params";

// The last number handed out for Lighter.
std::atomic<std::int64_t> last_client_order_ms{0};

std::string next_lighter_id() {
  const std::int64_t now = utc_now().timestamp_millis();
  std::int64_t last = last_client_order_ms.load();
  std::int64_t next = 0;
  do {
    next = std::max(now, last + 1);
  } while (!last_client_order_ms.compare_exchange_weak(last, next));
  return std::to_string(next);
}

const std::string* prefix_of(const ExchangeParamsMap& exchanges, ExchangeName exchange) {
  const auto it = exchanges.find(exchange);
  if (it == exchanges.end() || !it->second.order_prefix) return nullptr;
  return &*it->second.order_prefix;
}

bool is_hex_prefix(std::string_view p) {
  return !p.empty() && p.size() < kClientOrderIdLength &&
         std::all_of(p.begin(), p.end(),
                     [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; });
}

}  // namespace

std::string new_client_order_id(const ExchangeParamsMap& exchanges, ExchangeName exchange) {
  const std::string random = Uuid::new_v4().to_simple();
  if (exchange == ExchangeName::Lighter) return next_lighter_id();

  const std::string* prefix = prefix_of(exchanges, exchange);
  if (exchange == ExchangeName::Hyperliquid) {
    std::string id = "0x";
    if (prefix && is_hex_prefix(*prefix)) {
      for (char c : *prefix)
        id.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
      id.append(random, 0, kClientOrderIdLength - prefix->size());
    } else {
      id += random;
    }
    return id;
  }

  if (!prefix || prefix->empty()) return random;
  if (prefix->size() >= kClientOrderIdLength) {
    VLOG_WARN(kLogTarget, "Order prefix too long", kv("exchange", market::to_string(exchange)),
              kv("prefix_len", prefix->size()));
    return random;
  }
  std::string id = *prefix;
  id.append(random, 0, kClientOrderIdLength - prefix->size());
  return id;
}

}  // namespace vantrell::core::storage::params

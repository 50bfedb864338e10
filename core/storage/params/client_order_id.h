#pragma once
// Client order identifiers: the id every order the terminal sends carries until the exchange
// answers with its own.
//
//   Phemex (prefix "quembilorn_")   quembilorn_3f9c0d2e41a84b7c9d2e1   32 characters
//   no prefix                       3f9c0d2e41a84b7c9d2e1f0a5b6c7d8e   a v4 UUID, simple form
//   Lighter                         1734480000123                      increasing milliseconds
//   Hyperliquid                     0x3f9c0d2e41a84b7c9d2e1f0a5b6c7d8e
//
// No order-kind marker is added here: callers that tag an order by its kind put "sl-", "tp-",
// "tr-", "lb-" or "ls-" in front of the result.
#include <cstdint>
#include <string>

#include "core/storage/params/params.h"

namespace vantrell::core::storage::params {

// The total length of a prefixed (or plain) identifier.
inline constexpr std::size_t kClientOrderIdLength = 32;

// A new identifier for `exchange`, with its prefix from the build parameters' exchange map.
// Safe to call from any thread.
//
// - Lighter: max(now in UTC milliseconds, last number + 1), process-wide and strictly
//   increasing, also within one millisecond and when the clock goes back.
// - Hyperliquid: "0x" and 32 lower-case hex digits; a prefix of 1 to 31 hex digits (lower-
//   cased) leads them, any other prefix is ignored.
// - Others: the prefix (unchanged, when present and not empty) followed by the random
//   digits, 32 bytes in all. A prefix of 32 bytes or more leaves no room: WARN "Order prefix
//   too long" and the random digits alone, so ids stay unique.
std::string new_client_order_id(const ExchangeParamsMap& exchanges, ExchangeName exchange);

}  // namespace vantrell::core::storage::params

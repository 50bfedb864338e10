#pragma once
// Binance instants: JSON integers of milliseconds since the Unix epoch, read as UTC. A text,
// a fraction or a count outside the date range is refused.
#include "exchanges/exchange-core/records/time_codecs.h"

namespace vantrell::exchanges::binance::records {

using UnixMillis = ::vantrell::exchange_core::UnixMillis;
using OptionalUnixMillis = ::vantrell::exchange_core::OptionalUnixMillis;

}  // namespace vantrell::exchanges::binance::records

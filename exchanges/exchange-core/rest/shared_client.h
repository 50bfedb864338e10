#pragma once
// The process-wide direct HTTP client: created on first use with HttpClientSettings::
// shared_direct() (connect 5 s, request 30 s, 16 idle connections per host closed after
// 600 s, TCP no-delay, HTTPS only, no default headers, the system's proxy settings) on the
// runtime of the caller (else the process-wide one). Every adapter copies the handle once as
// its direct client; all copies share one connection pool. A client that cannot be built
// stops the program with "Failed to create HTTP client".
#include "exchanges/exchange-core/http/http_transport.h"

namespace vantrell::exchange_core {

HttpClient shared_http_client();

}  // namespace vantrell::exchange_core

#pragma once
// For trying the terminal against a local exchange simulator: when the environment variable
// VANTRELL_ENDPOINTS_FILE names a file, the exchange endpoints it lists replace the real ones
// (exchanges/binance/rest/endpoint_overrides.h has the format). Unset or empty, nothing
// changes. A file that cannot be read or has a bad line changes nothing and is reported.
#include <string_view>

namespace vantrell::startup {

inline constexpr std::string_view kEndpointsFileVariable = "VANTRELL_ENDPOINTS_FILE";

// Applies the overrides of the named file; logs (and prints to stderr) what it did.
void apply_endpoint_overrides_from_environment();

}  // namespace vantrell::startup

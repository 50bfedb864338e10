#pragma once
// Proxy credentials never reach a log line, an error text or a shown label. An address may be
// stored as a URL with "user:password@" in it; these helpers take that part out.
#include <string>
#include <string_view>

#include "exchanges/exchange-core/proxy/proxy.h"

namespace vantrell::core::proxy {

// The address without any "user:password@" before its host: "socks5://u:p@h:1080" gives
// "socks5://h:1080", "u:p@h:1080" gives "h:1080"; anything else is returned as it is.
std::string strip_proxy_userinfo(std::string_view address);

// "{HTTP|SOCKS5} {address without user info}": the form logs and span fields show.
std::string proxy_log_text(const exchange_core::ProxyConfig& proxy);

// `text` with every URL user info taken out and the proxy's user name and password (when at
// least 4 bytes long) replaced by "<redacted>": for error texts that may quote their input.
std::string scrub_proxy_secrets(std::string_view text, const exchange_core::ProxyConfig& proxy);

}  // namespace vantrell::core::proxy

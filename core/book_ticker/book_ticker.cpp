#include "core/book_ticker/book_ticker.h"

#include "base/log/log.h"

namespace vantrell::core::book_ticker::detail {

namespace {
constexpr const char* kLogTarget = "vantrell_core::exchanges::types::ticker_data";
}  // namespace

void log_subscribed(const std::vector<std::string>& symbols) {
  VLOG_INFO(kLogTarget, "Subscribed to book tickers", kv_debug("symbols", symbols));
}

void log_unsubscribed(const std::vector<std::string>& symbols) {
  VLOG_INFO(kLogTarget, "Unsubscribed from book tickers", kv_debug("symbols", symbols));
}

}  // namespace vantrell::core::book_ticker::detail

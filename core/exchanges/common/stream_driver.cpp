#include "core/exchanges/common/stream_driver.h"

#include <chrono>
#include <cstdint>

#include "base/log/log.h"

namespace vantrell::core::exchanges::common {

FrameStep FrameStep::end(stream::ConnectionResult result) {
  FrameStep step;
  step.end_ = std::move(result);
  return step;
}

FrameStep FrameStep::refused(std::string reason) {
  return end(stream_driver_detail::refused(std::move(reason)));
}

FrameStep FrameStep::then(Awaitable<stream::ConnectionResult> work) {
  FrameStep step;
  step.then_.emplace(std::move(work));
  return step;
}

bool is_malformed_frame(const exchange_core::WsError& error) {
  return error.is<exchange_core::ws_error::Deserialization>() ||
         error.is<exchange_core::ws_error::ProtobufDecode>();
}

namespace stream_driver_detail {

stream::ConnectionResult closed() {
  return std::unexpected(ErrorBox(stream::ConnectionClosed{}));
}

stream::ConnectionResult channel_closed() {
  return std::unexpected(ErrorBox::from_text("Command channel closed"));
}

stream::ConnectionResult refused(std::string reason) {
  return std::unexpected(ErrorBox(stream::SubscriptionRefused{std::move(reason)}));
}

void log_connected(std::string_view target) {
  VLOG_EVENT_DYN(LogLevel::Info, target, "Connected");
}

void log_malformed(std::string_view target, std::string error) {
  VLOG_EVENT_DYN(LogLevel::Warn, target, "Malformed frame skipped", kv("error", error));
}

void log_idle(std::string_view target, std::string_view message, stream::Duration limit) {
  const auto secs = std::chrono::duration_cast<std::chrono::seconds>(limit).count();
  VLOG_EVENT_DYN(LogLevel::Warn, target, "{}", message,
                 kv("idle_secs", static_cast<std::int64_t>(secs)));
}

}  // namespace stream_driver_detail

}  // namespace vantrell::core::exchanges::common

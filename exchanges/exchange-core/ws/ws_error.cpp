#include "exchanges/exchange-core/ws/ws_error.h"

#include "base/debug/debug.h"
#include "exchanges/exchange-core/ws/redact.h"

namespace vantrell::exchange_core::ws_error {

namespace {
// Raw frame texts in error texts are redacted and cut: a private reply never reaches a log line
// or telemetry whole.
constexpr std::size_t kRawTextShown = 1000;

std::string shown_raw_text(std::string_view raw) {
  std::string text = redact_frame_for_log(raw);
  if (text.size() <= kRawTextShown) return text;
  std::size_t cut = kRawTextShown;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return text.substr(0, cut) + "... (" + std::to_string(raw.size()) + " bytes total)";
}
}  // namespace

std::string Deserialization::to_string() const {
  return "JSON deserialization error: " + error.to_string() +
         ". Raw text: " + shown_raw_text(raw_text);
}

void Deserialization::debug_fmt(DebugWriter& w) const {
  w.debug_struct("Deserialization")
      .field("error", error)
      .field("raw_text", shown_raw_text(raw_text))
      .finish();
}

}  // namespace vantrell::exchange_core::ws_error

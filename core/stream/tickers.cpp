#include "core/stream/tickers.h"

namespace vantrell::core::stream {

void store_best_offer(const StreamControl<BestOfferSlot>& control, BestOffer offer) {
  {
    auto slot = control.slot->lock();
    slot.value().reset();
    slot.value().emplace(std::move(offer));
    slot.set_status(StreamStatus::Live);
  }
  control.raise_updated();
  control.raise_status_changed();
}

bool BestOfferPublisher::publish(BestOffer offer) {
  if (!first_published_) {
    first_published_ = true;
    store_best_offer(control_, std::move(offer));
    return true;
  }
  {
    auto slot = control_.slot->lock();
    if (slot.status() != StreamStatus::Live) return false;
    slot.value() = std::move(offer);
  }
  control_.raise_updated();
  return true;
}

}  // namespace vantrell::core::stream

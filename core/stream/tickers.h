#pragma once
// What a per-symbol best-offer stream publishes and the step its connections share.
//
// The slot holds std::optional<BestOffer>, the latest best bid and ask of one symbol. A
// connection publishes its first book-ticker event with store_best_offer (which brings the
// stream Live) and later ones only while Live; a BestOfferPublisher does exactly that for one
// connection.
//
// An adapter-wide feed of many symbols (one connection carrying a changing set of symbols,
// restored on reconnect) is core/book_ticker's BookTickerSlot.
#include <optional>
#include <string>
#include <utility>

#include "base/decimal/decimal.h"
#include "base/time/date_time.h"
#include "core/stream/control.h"

namespace vantrell::core::stream {

struct BestOffer {
  std::string symbol;  // as the exchange sent it
  Decimal bid;
  Decimal ask;
  DateTime time;  // the event's time, else the time of arrival
};

using BestOfferSlot = std::optional<BestOffer>;

// Under the slot lock replaces the value and sets Live; after the unlock raises `updated` and
// then `status_changed`, each with a redraw request.
void store_best_offer(const StreamControl<BestOfferSlot>& control, BestOffer offer);

// Publishes the book-ticker events of one connection: the first one through store_best_offer
// whatever messages came before it, every later one only while the stream is Live (then
// `updated` and a redraw). Make one per connection.
class BestOfferPublisher {
 public:
  explicit BestOfferPublisher(StreamControl<BestOfferSlot> control)
      : control_(std::move(control)) {}
  // Answers whether the offer was published (false: dropped while not Live).
  bool publish(BestOffer offer);

 private:
  StreamControl<BestOfferSlot> control_;
  bool first_published_ = false;
};

}  // namespace vantrell::core::stream

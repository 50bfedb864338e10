#pragma once
// What an order-book subscription is known by, and the cell its books share.
//
// A pane's subscription is keyed by (symbol, account key, subscriber id, subscriber number).
// The one order-book registry (core/account/registry.h) keeps, under that key, the book the
// order-book stream publishes into and the streams that feed it; unsubscribe names the key
// without its symbol, so every book of the pane goes together.
#include <array>
#include <atomic>
#include <compare>
#include <concepts>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/stream/control.h"

namespace vantrell::core::stream {

// The subscribing pane's identity: chosen by the caller, compared only for equality.
using SubscriberId = std::array<std::uint8_t, 16>;

// The key without the symbol: what unsubscribe names.
struct SubscriberKey {
  std::optional<std::string> account_key;
  SubscriberId subscriber_id{};
  std::uint64_t subscriber_number = 0;
  friend auto operator<=>(const SubscriberKey&, const SubscriberKey&) = default;
  friend bool operator==(const SubscriberKey&, const SubscriberKey&) = default;
};

struct SubscriptionKey {
  std::string symbol;
  SubscriberKey subscriber;
  friend auto operator<=>(const SubscriptionKey&, const SubscriptionKey&) = default;
  friend bool operator==(const SubscriptionKey&, const SubscriptionKey&) = default;
};

// ---- The shared order-book cell -----------------------------------------------------------

// A cell the published book and the connection's working book share.
using SharedBookCell = std::shared_ptr<std::atomic<std::uint64_t>>;

template <class Book>
concept BookWithSharedCell = requires(Book& b) {
  { b.shared_handle } -> std::convertible_to<SharedBookCell>;
  b.shared_handle = SharedBookCell{};
  b.changed = true;
};

// The published book (in `control.slot`) and the working book share one cell while the stream
// is Live or Stale: the first call creates it and stores it in the published book (marking
// it changed, then raising `updated` and a redraw after the unlock); later calls return the
// same cell. With no published book the cell is new and not shared. The working book gets the
// cell and is marked changed.
template <BookWithSharedCell Book>
SharedBookCell ensure_shared_stream_handle(const StreamControl<std::optional<Book>>& control,
                                           Book& book) {
  SharedBookCell cell;
  bool raise = false;
  {
    auto slot = control.slot->lock();
    const bool published =
        (slot.status() == StreamStatus::Live || slot.status() == StreamStatus::Stale) &&
        slot.value().has_value();
    if (!published) {
      cell = std::make_shared<std::atomic<std::uint64_t>>(0);
    } else if (!slot.value()->shared_handle) {
      cell = std::make_shared<std::atomic<std::uint64_t>>(0);
      slot.value()->shared_handle = cell;
      slot.value()->changed = true;
      raise = true;
    } else {
      cell = slot.value()->shared_handle;
    }
  }
  if (raise) control.raise_updated();
  book.shared_handle = cell;
  book.changed = true;
  return cell;
}

}  // namespace vantrell::core::stream

#pragma once
// The life of one order from the click to the exchange's answer, the same for every
// exchange: the order is recorded as unconfirmed in the account's books under a fresh local
// id before anything is sent, and the answer settles it:
//
//   Accepted    the record is confirmed and takes the exchange's order id
//   Rejected    the record goes and the user gets an error event with the exchange's text
//   Unknown     the request timed out or the connection dropped after sending: the record
//               stays (in flight) until a query or the user-data stream tells what happened;
//               it is never reported as failed
//   NotSent     the order channel is down: the record goes and the user gets an error event
//               saying so; an order is never dropped silently
//
// Error events go to the adapter's pending-event list, which the GUI drains each tick.
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/crypto/uuid.h"
#include "core/account/order_registry.h"
#include "core/account/registry.h"
#include "core/exchanges/api/types.h"
#include "core/stream/account_streams.h"
#include "core/trading/place_order.h"

namespace vantrell::core::exchanges::common {

using PendingAccountEvents = stream::PendingEvents<AccountEvent>;

namespace placement {
struct Accepted {
  std::string exchange_order_id;
  std::optional<std::string> symbol;  // the symbol the exchange answered with, when it did
};
struct Rejected {
  std::string error;  // the display text the user sees
};
struct Unknown {};
struct NotSent {
  std::string reason;
};
}  // namespace placement
using PlacementOutcome =
    std::variant<placement::Accepted, placement::Rejected, placement::Unknown, placement::NotSent>;

// The text of an order that could not be sent because the account's order channel is down.
std::string order_channel_down_text(std::string_view exchange_label);
std::string cancel_channel_down_text(std::string_view exchange_label);
// The text of an order whose request left but whose answer was lost with the connection.
std::string order_outcome_unknown_text(std::string_view exchange_label);

class UnconfirmedOrders {
 public:
  UnconfirmedOrders(account::RegistryHandle registry, std::string account_key,
                    std::shared_ptr<PendingAccountEvents> events);

  // Records the order under a fresh local id (in flight when `in_flight`) and returns the id,
  // which the request carries so that the answer finds the record.
  Uuid begin(const trading::PlaceOrder& order, bool in_flight = false);
  // Settles the record with the local id.
  void settle(std::string_view symbol, std::string_view local_id, const PlacementOutcome& outcome);

  // Cancels: the orders are hidden while their cancels travel (begin_cancels returns the id
  // the books' ping waits for); each cancel request is tracked by its request id until the
  // exchange answers. A cancel counts as done only when the exchange confirms it: "not
  // found" and failures show the order again (a failure also tells the user).
  std::string begin_cancels(std::string_view symbol, const std::vector<std::string>& order_ids);
  void track_cancel(std::string request_id, std::string symbol, std::string order_id,
                    std::string ping_id);
  // Settles the tracked cancel; false when the request id is not a tracked cancel.
  bool settle_cancel(std::string_view request_id, account::CancelAnswer answer,
                     std::string_view error_text = {});
  // A cancel that never left (the channel is down): the order shows again, the user is told.
  void cancel_not_sent(std::string_view symbol, std::string_view order_id, std::string reason);
  std::size_t cancels_in_flight() const;
  // The connection that carried the tracked cancels ended before their answers: the hidden
  // orders show again (the account's orders tell whether they are gone).
  void abandon_cancels();

  // An error event for the user (the flag is set and the redraw signal raised).
  void report(std::string symbol, std::string message);

  const std::string& account_key() const { return account_key_; }
  const account::RegistryHandle& registry() const { return registry_; }

 private:
  account::RegistryHandle registry_;
  std::string account_key_;
  std::shared_ptr<PendingAccountEvents> events_;

  struct PendingCancel {
    std::string symbol;
    std::string order_id;
    std::string ping_id;
  };
  // Shared by copies: the queuing side and the reply side are different tasks.
  struct CancelTable {
    mutable std::mutex mutex;
    std::map<std::string, PendingCancel, std::less<>> by_request;
  };
  std::shared_ptr<CancelTable> cancels_ = std::make_shared<CancelTable>();
};

}  // namespace vantrell::core::exchanges::common

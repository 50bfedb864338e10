#pragma once
// Placing a conditional order (stop-loss, take-profit, trailing, limit from the average
// price) with replace-on-repeat: a new order of a kind replaces the account's older orders of
// that kind on the book.
//
// The order of steps keeps the position protected: the new order is placed first, and the
// older ones are cancelled only once the exchange has accepted it. An exchange that refuses
// two protective orders at once gets the older ones cancelled first. A placement without an
// answer is unknown until a query tells; it never counts as failed, and then nothing older is
// cancelled. Every step that fails is in the outcome for the caller to show.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/async/async.h"
#include "core/account/conditional.h"
#include "core/account/order_registry.h"
#include "core/account/registry.h"
#include "core/trading/place_order.h"

namespace vantrell::core::account {

struct PlaceResult {
  enum class Status : std::uint8_t {
    Placed,    // accepted; `order_id` is the exchange's id
    Rejected,  // refused; `error` is the exchange's text
    Unknown,   // no answer (time-out, lost connection); `error` says what happened
  };
  Status status = Status::Unknown;
  std::string order_id;
  std::string error;
};

struct CancelResult {
  // Cancelled, NotFound (filled, cancelled or never placed) or Failed (with `error`).
  using Status = CancelAnswer;
  Status status = Status::Failed;
  std::string error;
};

// The part of an exchange adapter that conditional orders need.
class ConditionalOrderApi {
 public:
  virtual ~ConditionalOrderApi() = default;
  virtual Awaitable<PlaceResult> place(const trading::PlaceOrder& order) = 0;
  // After an unknown placement: the exchange's id of the order with the request's client id,
  // none when the exchange has no such order, an error text when the query failed.
  virtual Awaitable<std::expected<std::optional<std::string>, std::string>> find_order(
      const trading::PlaceOrder& order) = 0;
  virtual Awaitable<CancelResult> cancel(std::string_view symbol, std::string_view order_id) = 0;
  // Whether the exchange keeps two protective orders of one kind at once.
  virtual bool allows_two_protective_orders() const { return true; }
};

struct ConditionalPlacement {
  enum class Status : std::uint8_t {
    Skipped,   // a placement of the kind was already on its way
    Invalid,   // the request failed the check; `error` says why
    Placed,    // `order_id` is the new order
    Rejected,  // the exchange refused it (or, after a time-out, does not have it)
    Unknown,   // no answer and the query failed too: the order may or may not exist
  };
  Status status = Status::Skipped;
  std::optional<std::string> order_id;
  std::string error;
  std::vector<std::string> cancelled;     // older orders the exchange confirmed cancelled
  std::vector<std::string> already_gone;  // older orders the exchange no longer had
  std::vector<std::pair<std::string, std::string>> cancel_failures;  // (order id, error)
};

// Places `order` as a conditional order of `kind` on the account's book of `symbol`, replacing
// the older orders of that kind. The in-flight mark of the kind is held for the whole
// placement and cleared on every way out, including an abort of the task.
Awaitable<ConditionalPlacement> place_conditional_order(std::shared_ptr<ConditionalOrderApi> api,
                                                        RegistryHandle handle, std::string symbol,
                                                        std::string account_key, OrderIdKind kind,
                                                        trading::PlaceOrder order);

}  // namespace vantrell::core::account

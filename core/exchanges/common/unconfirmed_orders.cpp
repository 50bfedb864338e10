#include "core/exchanges/common/unconfirmed_orders.h"

#include <fmt/format.h>

#include <utility>

#include "base/async/redraw_signal.h"
#include "core/account/order_registry.h"

namespace vantrell::core::exchanges::common {

std::string order_channel_down_text(std::string_view exchange_label) {
  return fmt::format("{}: order channel is not connected, the order was not sent", exchange_label);
}

std::string cancel_channel_down_text(std::string_view exchange_label) {
  return fmt::format("{}: order channel is not connected, the cancel was not sent", exchange_label);
}

std::string order_outcome_unknown_text(std::string_view exchange_label) {
  return fmt::format(
      "{}: the order channel closed before the exchange answered; the order's state is "
      "unknown until the account's orders arrive",
      exchange_label);
}

UnconfirmedOrders::UnconfirmedOrders(account::RegistryHandle registry, std::string account_key,
                                     std::shared_ptr<PendingAccountEvents> events)
    : registry_(std::move(registry)),
      account_key_(std::move(account_key)),
      events_(std::move(events)) {}

Uuid UnconfirmedOrders::begin(const trading::PlaceOrder& order, bool in_flight) {
  const Uuid id = Uuid::new_v4();
  if (in_flight) {
    account::add_unconfirmed_order_in_flight(registry_, order, id, account_key_);
  } else {
    account::add_unconfirmed_order(registry_, order, id, account_key_);
  }
  return id;
}

void UnconfirmedOrders::report(std::string symbol, std::string message) {
  if (!events_) return;
  events_->push(AccountEvent{account_key_, std::move(symbol), std::move(message)});
  request_redraw();
}

std::string UnconfirmedOrders::begin_cancels(std::string_view symbol,
                                             const std::vector<std::string>& order_ids) {
  return account::add_unconfirmed_cancel_orders(registry_, account_key_, symbol, order_ids);
}

void UnconfirmedOrders::track_cancel(std::string request_id, std::string symbol,
                                     std::string order_id, std::string ping_id) {
  std::lock_guard lock(cancels_->mutex);
  cancels_->by_request.insert_or_assign(
      std::move(request_id),
      PendingCancel{std::move(symbol), std::move(order_id), std::move(ping_id)});
}

bool UnconfirmedOrders::settle_cancel(std::string_view request_id, account::CancelAnswer answer,
                                      std::string_view error_text) {
  PendingCancel pending;
  {
    std::lock_guard lock(cancels_->mutex);
    auto it = cancels_->by_request.find(request_id);
    if (it == cancels_->by_request.end()) return false;
    pending = std::move(it->second);
    cancels_->by_request.erase(it);
  }
  account::settle_unconfirmed_cancel(registry_, account_key_, pending.symbol, pending.ping_id,
                                     pending.order_id, std::nullopt, answer);
  if (answer == account::CancelAnswer::Failed) report(pending.symbol, std::string(error_text));
  return true;
}

void UnconfirmedOrders::cancel_not_sent(std::string_view symbol, std::string_view order_id,
                                        std::string reason) {
  account::remove_unconfirmed_cancel_order(registry_, symbol, order_id, std::nullopt, account_key_);
  report(std::string(symbol), std::move(reason));
}

std::size_t UnconfirmedOrders::cancels_in_flight() const {
  std::lock_guard lock(cancels_->mutex);
  return cancels_->by_request.size();
}

void UnconfirmedOrders::abandon_cancels() {
  std::map<std::string, PendingCancel, std::less<>> pending;
  {
    std::lock_guard lock(cancels_->mutex);
    pending.swap(cancels_->by_request);
  }
  for (const auto& [request_id, cancel] : pending) {
    account::settle_unconfirmed_cancel(registry_, account_key_, cancel.symbol, cancel.ping_id,
                                       cancel.order_id, std::nullopt,
                                       account::CancelAnswer::NotFound);
  }
}

void UnconfirmedOrders::settle(std::string_view symbol, std::string_view local_id,
                               const PlacementOutcome& outcome) {
  std::optional<std::string_view> where;
  if (!symbol.empty()) where = symbol;
  if (const auto* ok = std::get_if<placement::Accepted>(&outcome)) {
    std::optional<std::string_view> at = where;
    if (ok->symbol) at = std::string_view(*ok->symbol);
    account::rename_unconfirmed_order(registry_, at, local_id, ok->exchange_order_id, account_key_);
  } else if (const auto* rejected = std::get_if<placement::Rejected>(&outcome)) {
    account::remove_unconfirmed_order(registry_, where, local_id, account_key_);
    report(std::string(symbol), rejected->error);
  } else if (const auto* down = std::get_if<placement::NotSent>(&outcome)) {
    account::remove_unconfirmed_order(registry_, where, local_id, account_key_);
    report(std::string(symbol), down->reason);
  }
  // Unknown: the record stays until the account's data tells what became of the order.
}

}  // namespace vantrell::core::exchanges::common

#include "core/account/order_registry.h"

#include "base/time/clock.h"
#include "core/order_book/orders.h"

namespace vantrell::core::account {

namespace {

using order_book::AccountOrder;

void add_placement(const RegistryHandle& handle, AccountOrder order, std::string_view account_key,
                   bool in_flight) {
  const std::string symbol = order.symbol;
  for_each_account_entry(*handle.registry, account_key, symbol,
                         [&](OrderBookState& state, BookEntry& entry) {
                           order_book::start_order_ping(state, order.order_id, monotonic_now());
                           if (handle.unconfirmed_enabled) {
                             if (in_flight) {
                               order_book::push_unconfirmed_order_in_flight(state, order);
                             } else {
                               order_book::push_unconfirmed_order(state, order);
                             }
                           }
                           signal_entry_changed(entry);
                         });
}

template <class Step>
std::string add_cancels(const RegistryHandle& handle, std::string_view account_key,
                        std::string_view symbol, Step&& step) {
  std::string request_id = Uuid::new_v4().to_string();
  for_each_account_entry(*handle.registry, account_key, symbol,
                         [&](OrderBookState& state, BookEntry& entry) {
                           order_book::start_order_ping(state, request_id, monotonic_now());
                           if (handle.unconfirmed_enabled) step(state);
                           signal_entry_changed(entry);
                         });
  return request_id;
}

}  // namespace

AccountOrder account_order_from_request(const trading::PlaceOrder& order, std::string order_id) {
  AccountOrder placed;
  placed.client_id = order.client_id;
  placed.order_id = std::move(order_id);
  placed.symbol = order.pair.base + order.pair.quote;
  placed.side = order.side;
  placed.price = order.price.value_or(Decimal());
  placed.qty = order.qty;
  placed.time = utc_now();
  placed.order_type = order.order_type;
  placed.trigger_price = order.trigger_price;
  placed.reduce_only = order.reduce_only;
  return placed;
}

void add_unconfirmed_order(const RegistryHandle& handle, trading::PlaceOrder order,
                           const Uuid& order_uuid, std::string_view account_key) {
  add_placement(handle, account_order_from_request(order, order_uuid.to_string()), account_key,
                false);
}

void add_unconfirmed_order_for_symbol(const RegistryHandle& handle, trading::PlaceOrder order,
                                      const Uuid& order_uuid, std::string_view account_key,
                                      std::string_view symbol) {
  AccountOrder placed = account_order_from_request(order, order_uuid.to_string());
  placed.symbol = std::string(symbol);
  add_placement(handle, std::move(placed), account_key, false);
}

void add_unconfirmed_order_in_flight(const RegistryHandle& handle, trading::PlaceOrder order,
                                     const Uuid& order_uuid, std::string_view account_key) {
  add_placement(handle, account_order_from_request(order, order_uuid.to_string()), account_key,
                true);
}

void confirm_unconfirmed_order(const RegistryHandle& handle, std::optional<std::string_view> symbol,
                               std::string_view order_id, std::string_view account_key) {
  for_each_account_entry(*handle.registry, account_key, symbol,
                         [&](OrderBookState& state, BookEntry& entry) {
                           order_book::complete_order_ping(state, order_id, monotonic_now());
                           if (handle.unconfirmed_enabled) {
                             order_book::confirm_unconfirmed_in_book(state, order_id);
                           }
                           signal_entry_changed(entry);
                         });
}

void rename_unconfirmed_order(const RegistryHandle& handle, std::optional<std::string_view> symbol,
                              std::string_view old_id, std::string_view new_id,
                              std::string_view account_key) {
  for_each_account_entry(*handle.registry, account_key, symbol,
                         [&](OrderBookState& state, BookEntry& entry) {
                           order_book::complete_order_ping(state, old_id, monotonic_now());
                           if (handle.unconfirmed_enabled) {
                             order_book::rename_unconfirmed_in_book(state, old_id, new_id);
                           }
                           signal_entry_changed(entry);
                         });
}

void remove_unconfirmed_order(const RegistryHandle& handle, std::optional<std::string_view> symbol,
                              std::string_view order_id, std::string_view account_key) {
  if (!handle.unconfirmed_enabled) return;
  for_each_account_entry(*handle.registry, account_key, symbol,
                         [&](OrderBookState& state, BookEntry& entry) {
                           order_book::remove_unconfirmed_in_book(state, order_id);
                           signal_entry_changed(entry);
                         });
}

std::string add_unconfirmed_cancel_orders(const RegistryHandle& handle,
                                          std::string_view account_key, std::string_view symbol,
                                          const std::vector<std::string>& order_ids) {
  return add_cancels(handle, account_key, symbol, [&](OrderBookState& state) {
    order_book::add_cancel_records_in_book(state, order_ids, false);
  });
}

std::string add_unconfirmed_cancel_orders_in_flight(const RegistryHandle& handle,
                                                    std::string_view account_key,
                                                    std::string_view symbol,
                                                    const std::vector<std::string>& order_ids) {
  return add_cancels(handle, account_key, symbol, [&](OrderBookState& state) {
    order_book::add_cancel_records_in_book(state, order_ids, true);
  });
}

std::string add_all_unconfirmed_cancel_orders(const RegistryHandle& handle,
                                              std::string_view account_key,
                                              std::string_view symbol) {
  return add_cancels(handle, account_key, symbol, [](OrderBookState& state) {
    order_book::add_all_cancel_records_in_book(state);
  });
}

void remove_unconfirmed_cancel_order(const RegistryHandle& handle, std::string_view symbol,
                                     std::string_view order_id,
                                     const std::optional<std::string>& client_id,
                                     std::string_view account_key) {
  if (!handle.unconfirmed_enabled) return;
  for_each_account_entry(*handle.registry, account_key, symbol,
                         [&](OrderBookState& state, BookEntry& entry) {
                           order_book::remove_cancel_records_in_book(state, order_id, client_id);
                           signal_entry_changed(entry);
                         });
}

void complete_order_request(const RegistryHandle& handle, std::string_view account_key,
                            std::optional<std::string_view> symbol, std::string_view request_id) {
  for_each_account_entry(
      *handle.registry, account_key, symbol, [&](OrderBookState& state, BookEntry& entry) {
        if (order_book::complete_order_ping(state, request_id, monotonic_now())) {
          signal_entry_changed(entry);
        }
      });
}

void settle_unconfirmed_cancel(const RegistryHandle& handle, std::string_view account_key,
                               std::string_view symbol, std::string_view request_id,
                               std::string_view order_id,
                               const std::optional<std::string>& client_id, CancelAnswer answer) {
  complete_order_request(handle, account_key, symbol, request_id);
  if (answer != CancelAnswer::Cancelled) {
    remove_unconfirmed_cancel_order(handle, symbol, order_id, client_id, account_key);
  }
}

}  // namespace vantrell::core::account

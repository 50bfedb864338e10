#include "core/account/conditional_placement.h"

#include "base/log/log.h"
#include "core/account/log_targets.h"

namespace vantrell::core::account {

namespace {

using Status = ConditionalPlacement::Status;

// Cancels the older orders of the kind one by one; ids the exchange cancelled or no longer
// has leave the view, ids whose cancel failed stay (the order is still live).
Awaitable<void> cancel_older(ConditionalOrderApi& api, OrderBookRegistry& registry,
                             const std::string& symbol, const std::string& account_key,
                             const std::vector<std::string>& ids, ConditionalPlacement& out) {
  for (const auto& id : ids) {
    VLOG_INFO(kConditionalLogTarget, "Replace-on-repeat: cancel existing conditional",
              kv("symbol", symbol), kv("order_id", id));
    const std::string_view symbol_view = symbol;
    const std::string_view id_view = id;
    CancelResult r = co_await api.cancel(symbol_view, id_view);
    switch (r.status) {
      case CancelResult::Status::Cancelled:
        out.cancelled.push_back(id);
        forget_order_id(registry, symbol, account_key, id);
        break;
      case CancelResult::Status::NotFound:
        VLOG_INFO(kConditionalLogTarget, "Replace-on-repeat: order already gone (benign)",
                  kv("symbol", symbol), kv("order_id", id));
        out.already_gone.push_back(id);
        forget_order_id(registry, symbol, account_key, id);
        break;
      case CancelResult::Status::Failed:
        VLOG_WARN(kConditionalLogTarget, "Replace-on-repeat: cancel failed; продолжаем",
                  kv("symbol", symbol), kv("order_id", id), kv("error", r.error));
        out.cancel_failures.emplace_back(id, std::move(r.error));
        break;
    }
  }
}

}  // namespace

Awaitable<ConditionalPlacement> place_conditional_order(std::shared_ptr<ConditionalOrderApi> api,
                                                        RegistryHandle handle, std::string symbol,
                                                        std::string account_key, OrderIdKind kind,
                                                        trading::PlaceOrder order) {
  ConditionalPlacement out;
  auto guard = ConditionalInFlight::acquire(handle.registry, symbol, account_key, kind);
  if (!guard) co_return out;

  if (auto valid = trading::validate_order_request(order); !valid) {
    VLOG_ERROR(kConditionalLogTarget, "Conditional order refused before sending",
               kv("symbol", symbol), kv("error", valid.error().to_string()));
    out.status = Status::Invalid;
    out.error = valid.error().to_string();
    co_return out;
  }

  OrderBookRegistry& registry = *handle.registry;
  const std::vector<std::string> older =
      conditional_order_ids_of_kind(registry, symbol, account_key, kind);
  const bool cancel_first = !older.empty() && !api->allows_two_protective_orders();
  if (cancel_first) co_await cancel_older(*api, registry, symbol, account_key, older, out);

  PlaceResult placed = co_await api->place(order);
  if (placed.status == PlaceResult::Status::Unknown) {
    VLOG_WARN(kConditionalLogTarget, "Conditional order unanswered, querying the exchange",
              kv("symbol", symbol), kv("error", placed.error));
    auto found = co_await api->find_order(order);
    if (!found) {
      VLOG_WARN(kConditionalLogTarget, "Conditional order state unknown", kv("symbol", symbol),
                kv("error", found.error()));
      out.status = Status::Unknown;
      out.error = placed.error;
      co_return out;
    }
    if (*found) {
      placed = PlaceResult{PlaceResult::Status::Placed, std::move(**found), {}};
    } else {
      placed.status = PlaceResult::Status::Rejected;
    }
  }
  if (placed.status == PlaceResult::Status::Rejected) {
    VLOG_ERROR(kConditionalLogTarget, "Conditional order rejected", kv("symbol", symbol),
               kv("error", placed.error));
    out.status = Status::Rejected;
    out.error = std::move(placed.error);
    co_return out;
  }

  out.status = Status::Placed;
  out.order_id = placed.order_id;
  register_conditional_order(registry, symbol, account_key, placed.order_id, std::move(order));
  if (!cancel_first) co_await cancel_older(*api, registry, symbol, account_key, older, out);
  co_return out;
}

}  // namespace vantrell::core::account

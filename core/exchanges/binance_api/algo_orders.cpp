#include "core/exchanges/binance_api/algo_orders.h"

#include <fmt/format.h>

#include "base/crypto/uuid.h"
#include "base/log/log.h"
#include "base/serde/codecs/json_value.h"
#include "base/serde/serde.h"
#include "core/account/conditional.h"
#include "core/account/conditional_placement.h"
#include "core/account/order_registry.h"
#include "exchanges/binance/records/ws_api.h"
#include "exchanges/binance/rest/orders.h"

namespace vantrell::core::exchanges::binance_api {

namespace binance = ::vantrell::exchanges::binance;
namespace records = ::vantrell::exchanges::binance::records;
namespace cases = ::vantrell::exchange_core::cases;
using exchange_core::HttpClientError;
using exchange_core::HttpMethod;

namespace {

constexpr std::string_view kLogTarget = "vantrell_core::exchanges::binance_api";

const HttpClientError* http_error_of(const BinanceError& error) {
  const auto* http = error.get_if<cases::HttpClient>();
  return http ? &http->error : nullptr;
}

}  // namespace

std::string rest_error_text(const BinanceError& error) {
  if (const auto* http = http_error_of(error)) {
    if (const auto* status = http->get_if<HttpClientError::HttpError>()) {
      if (auto reply = from_json<records::ServerResponse>(status->body)) {
        return binance_error_text(*reply);
      }
    }
  }
  return error.to_string();
}

bool outcome_unknown(const BinanceError& error) {
  const auto* http = http_error_of(error);
  if (!http) return false;
  if (http->get_if<HttpClientError::Request>()) return true;
  if (http->get_if<HttpClientError::ParseError>()) return true;
  if (const auto* status = http->get_if<HttpClientError::HttpError>()) {
    return status->status >= 500;
  }
  return false;
}

bool is_benign_algo_cancel(std::string_view text) {
  return text.find("-2011") != std::string_view::npos ||
         text.find("-4046") != std::string_view::npos;
}

binance::OrderForm algo_order_form(const BinanceOrderParams& p) {
  return order_form_of(p);
}

Awaitable<std::expected<AlgoOrderResponse, BinanceError>> place_algo_order(
    BinanceAuthHandle auth, BinanceOrderParams params) {
  co_return co_await binance::place_algo_order(*auth, algo_order_form(params));
}

Awaitable<std::expected<void, BinanceError>> cancel_algo_order(BinanceAuthHandle auth,
                                                               std::string symbol,
                                                               std::uint64_t algo_id) {
  co_return co_await binance::cancel_algo_order(*auth, std::move(symbol), algo_id);
}

Awaitable<std::expected<std::vector<AlgoOrderResponse>, BinanceError>> fetch_open_algo_orders(
    BinanceAuthHandle auth) {
  co_return co_await binance::fetch_open_algo_orders(*auth);
}

Awaitable<std::expected<void, BinanceError>> cancel_futures_order(BinanceAuthHandle auth,
                                                                  std::string symbol,
                                                                  std::uint64_t order_id) {
  co_return co_await binance::cancel_order(*auth, binance::BinanceMarket::Futures,
                                           std::move(symbol), order_id);
}

Awaitable<std::expected<void, std::string>> cancel_all_futures_orders(BinanceAuthHandle auth,
                                                                      std::string symbol) {
  auto reply = co_await binance::cancel_all_futures_orders(*auth, std::move(symbol));
  if (!reply) co_return std::unexpected(rest_error_text(reply.error()));
  if (reply->code != 200 && reply->code != 0) {
    co_return std::unexpected(binance_error_text(*reply));
  }
  co_return std::expected<void, std::string>{};
}

// ---- the account's records --------------------------------------------------------------------

namespace {

std::string symbol_of(const trading::PlaceOrder& order) {
  return order.pair.base + order.pair.quote;
}

void report(const AlgoContext& ctx, std::string symbol, std::string text) {
  if (ctx.orders) ctx.orders->orders().report(std::move(symbol), std::move(text));
}

// Adds or removes an open order in the account's record (when the record is live).
void upsert_open_order(const AlgoContext& ctx, account::AccountOrder order) {
  {
    auto guard = ctx.user_data.slot->lock();
    if (guard.status() != stream::StreamStatus::Live || !guard.value()) return;
    common::upsert_account_order(*guard.value(), std::move(order));
  }
  ctx.user_data.raise_updated();
}

void remove_open_order(const AlgoContext& ctx, std::string_view symbol, std::string_view id) {
  {
    auto guard = ctx.user_data.slot->lock();
    if (guard.status() != stream::StreamStatus::Live || !guard.value()) return;
    common::remove_account_order(*guard.value(), symbol, id);
  }
  ctx.user_data.raise_updated();
}

// The algo order left the exchange: it leaves the known ids and the account's record.
void forget_algo_locally(const AlgoContext& ctx, std::string_view symbol, std::uint64_t id) {
  if (ctx.algo_ids) ctx.algo_ids->forget(id);
  remove_open_order(ctx, symbol, std::to_string(id));
}

bool known_algo(const AlgoContext& ctx, std::uint64_t id) {
  return ctx.algo_ids && ctx.algo_ids->contains(id);
}

// The exchange side of conditional placements for the shared replace-on-repeat flow. The
// unconfirmed record of the order lives from the request to the answer.
class AlgoOrderApi final : public account::ConditionalOrderApi {
 public:
  explicit AlgoOrderApi(AlgoContext ctx) : ctx_(std::move(ctx)) {}

  Awaitable<account::PlaceResult> place(const trading::PlaceOrder& order) override {
    using Status = account::PlaceResult::Status;
    const Uuid local = Uuid::new_v4();
    local_id_ = local.to_string();
    account::add_unconfirmed_order_in_flight(ctx_.registry, order, local, ctx_.account_key);
    BinanceOrderParams params = binance_order_params(order);
    apply_position_mode(params, ctx_.orders && ctx_.orders->hedge_mode());
    auto reply = co_await place_algo_order(ctx_.auth, std::move(params));
    if (!reply) {
      std::string text = rest_error_text(reply.error());
      if (outcome_unknown(reply.error())) co_return account::PlaceResult{Status::Unknown, {}, text};
      VLOG_ERROR(kLogTarget, "Conditional place_algo_order REST failed", kv("e", text));
      drop_record(order);
      co_return account::PlaceResult{Status::Rejected, {}, std::move(text)};
    }
    VLOG_INFO(kLogTarget, "Conditional order placed via algoOrder", kv_debug("resp", *reply));
    co_return account::PlaceResult{Status::Placed, accepted(order, reply->algoId), {}};
  }

  Awaitable<std::expected<std::optional<std::string>, std::string>> find_order(
      const trading::PlaceOrder& order) override {
    using Found = std::expected<std::optional<std::string>, std::string>;
    if (!order.client_id) co_return Found(std::unexpected(std::string("no client id to look for")));
    auto open = co_await fetch_open_algo_orders(ctx_.auth);
    if (!open) co_return Found(std::unexpected(rest_error_text(open.error())));
    for (const auto& o : *open) {
      if (o.clientAlgoId && *o.clientAlgoId == *order.client_id) {
        co_return Found(accepted(order, o.algoId));
      }
    }
    drop_record(order);
    co_return Found(std::optional<std::string>{});
  }

  Awaitable<account::CancelResult> cancel(std::string_view symbol_view,
                                          std::string_view id_view) override {
    using Status = account::CancelResult::Status;
    const std::string symbol(symbol_view);
    const auto id = numeric_order_id(id_view);
    if (!id) co_return account::CancelResult{Status::NotFound, {}};  // a local id only
    if (known_algo(ctx_, *id)) {
      auto done = co_await cancel_algo_order(ctx_.auth, symbol, *id);
      if (done) {
        forget_algo_locally(ctx_, symbol, *id);
        co_return account::CancelResult{Status::Cancelled, {}};
      }
      std::string text = rest_error_text(done.error());
      if (is_benign_algo_cancel(text)) {
        forget_algo_locally(ctx_, symbol, *id);
        co_return account::CancelResult{Status::NotFound, {}};
      }
      co_return account::CancelResult{Status::Failed, std::move(text)};
    }
    auto done = co_await cancel_futures_order(ctx_.auth, symbol, *id);
    if (done) co_return account::CancelResult{Status::Cancelled, {}};
    std::string text = rest_error_text(done.error());
    if (is_benign_cancel_race(text)) co_return account::CancelResult{Status::NotFound, {}};
    co_return account::CancelResult{Status::Failed, std::move(text)};
  }

  const std::string& local_id() const { return local_id_; }

 private:
  std::string accepted(const trading::PlaceOrder& order, std::uint64_t algo_id) {
    const std::string id = std::to_string(algo_id);
    const std::string symbol = symbol_of(order);
    if (ctx_.algo_ids) ctx_.algo_ids->remember(algo_id);
    account::rename_unconfirmed_order(ctx_.registry, std::string_view(symbol), local_id_, id,
                                      ctx_.account_key);
    account::AccountOrder open = account::account_order_from_request(order, id);
    upsert_open_order(ctx_, std::move(open));
    return id;
  }

  void drop_record(const trading::PlaceOrder& order) {
    const std::string symbol = symbol_of(order);
    account::remove_unconfirmed_order(ctx_.registry, std::string_view(symbol), local_id_,
                                      ctx_.account_key);
  }

  AlgoContext ctx_;
  std::string local_id_;
};

}  // namespace

Awaitable<void> run_conditional_placement(AlgoContext ctx, trading::PlaceOrder order) {
  using Status = account::ConditionalPlacement::Status;
  const std::string symbol = symbol_of(order);
  auto api = std::make_shared<AlgoOrderApi>(ctx);
  const auto kind = trading::client_id_kind(order.client_id);
  account::ConditionalPlacement out;
  if (kind) {
    out = co_await account::place_conditional_order(api, ctx.registry, symbol, ctx.account_key,
                                                    *kind, order);
  } else {
    // No kind: nothing to replace and no in-flight mark.
    if (auto valid = trading::validate_order_request(order); !valid) {
      out.status = Status::Invalid;
      out.error = valid.error().to_string();
    } else {
      account::PlaceResult placed = co_await api->place(order);
      if (placed.status == account::PlaceResult::Status::Unknown) {
        auto found = co_await api->find_order(order);
        if (!found) {
          out.status = Status::Unknown;
          out.error = placed.error;
        } else if (*found) {
          out.status = Status::Placed;
          out.order_id = **found;
        } else {
          out.status = Status::Rejected;
          out.error = placed.error;
        }
      } else if (placed.status == account::PlaceResult::Status::Rejected) {
        out.status = Status::Rejected;
        out.error = std::move(placed.error);
      } else {
        out.status = Status::Placed;
        out.order_id = std::move(placed.order_id);
      }
    }
  }
  switch (out.status) {
    case Status::Skipped:
      VLOG_INFO(kLogTarget, "Conditional placement skipped — same kind in flight",
                kv_debug("k", kind), kv("symbol", symbol));
      break;
    case Status::Invalid:
    case Status::Rejected:
      report(ctx, symbol, out.error);
      break;
    case Status::Unknown:
      // The record stays in flight until the user-data stream tells what became of it.
      report(ctx, symbol,
             fmt::format("Binance: no answer to the conditional order, its state is unknown: {}",
                         out.error));
      break;
    case Status::Placed:
      break;
  }
  for (auto& [id, error] : out.cancel_failures) {
    VLOG_WARN(kLogTarget, "algoOrder cancel before re-place failed", kv("e", error),
              kv("algo_id", id));
    report(ctx, symbol, error);
  }
}

Awaitable<void> run_algo_cancels(AlgoContext ctx, std::string symbol,
                                 std::vector<std::uint64_t> algo_ids) {
  for (const std::uint64_t id : algo_ids) {
    const std::string id_text = std::to_string(id);
    auto done = co_await cancel_algo_order(ctx.auth, symbol, id);
    if (!done) {
      std::string text = rest_error_text(done.error());
      if (!is_benign_algo_cancel(text)) {
        // The order is still live: it shows again and the user learns why.
        account::remove_unconfirmed_cancel_order(ctx.registry, symbol, id_text, std::nullopt,
                                                 ctx.account_key);
        report(ctx, symbol, std::move(text));
        continue;
      }
      VLOG_WARN(kLogTarget, "algoOrder cancel benign error — fallback на regular cancel",
                kv("algo_id", id), kv("raw", text));
      if (ctx.orders) ctx.orders->send_cancel(symbol, id);
    }
    account::forget_order_id(*ctx.registry.registry, symbol, ctx.account_key, id_text);
    forget_algo_locally(ctx, symbol, id);
  }
}

Awaitable<void> run_position_close_cancels(AlgoContext ctx, bool futures, CleanupGroups groups) {
  for (const auto& [symbol, ids] : groups) {
    for (const auto& id_text : ids) {
      const auto id = numeric_order_id(id_text);
      if (!id) continue;
      if (known_algo(ctx, *id)) {
        std::expected<void, std::string> done = std::unexpected(std::string(kSpotAlgoRefusal));
        if (futures) {
          auto cancelled = co_await cancel_algo_order(ctx.auth, symbol, *id);
          if (!cancelled) {
            done = std::unexpected(rest_error_text(cancelled.error()));
          } else {
            done = {};
          }
        }
        if (!done && !is_benign_algo_cancel(done.error())) {
          VLOG_WARN(kLogTarget, "algoOrder cleanup cancel failed", kv("e", done.error()),
                    kv("algo_id", *id));
          continue;
        }
        if (!done) VLOG_DEBUG(kLogTarget, "algoOrder cleanup cancel (benign)", kv("algo_id", *id));
        forget_algo_locally(ctx, symbol, *id);
        continue;
      }
      if (ctx.orders && ctx.orders->send_cancel(symbol, *id)) continue;
      VLOG_WARN(kLogTarget, "position-close cancel skipped — private stream недоступен",
                kv("order_id", *id), kv("symbol", symbol));
    }
  }
}

}  // namespace vantrell::core::exchanges::binance_api

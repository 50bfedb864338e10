#include "core/exchanges/okx_api/conditional.h"

#include "base/log/log.h"
#include "core/account/conditional_placement.h"
#include "core/exchanges/okx_api/market_data.h"
#include "exchanges/okx/rest/account.h"

namespace vantrell::core::exchanges::okx_api {

namespace {

constexpr std::string_view kLogTarget = "vantrell_core::exchanges::okx_api";

okx::OkxInstType inst_type_of(MarketType market) {
  return market == MarketType::Spot ? okx::OkxInstType::Spot : okx::OkxInstType::Swap;
}

// A failure after which OKX may or may not have the order: the request could not be completed.
bool outcome_unknown(const okx::OkxError& error) {
  const auto* http = error.get_if<exchange_core::cases::HttpClient>();
  return http && http->error.is<exchange_core::HttpClientError::Request>();
}

class OkxConditionalApi final : public account::ConditionalOrderApi {
 public:
  explicit OkxConditionalApi(ConditionalContext context) : ctx_(std::move(context)) {}

  Awaitable<account::PlaceResult> place(const trading::PlaceOrder& order) override {
    using Status = account::PlaceResult::Status;
    auto prepared = prepare_order(ctx_.market, ctx_.instrument, order);
    if (!prepared || !prepared->algo) {
      co_return account::PlaceResult{Status::Rejected, {},
                                     prepared ? "OKX: not a conditional order" : prepared.error()};
    }
    local_id_ = ctx_.orders->begin(prepared->shown).to_string();
    auto placing = okx::place_algo_order(*ctx_.auth, *prepared->algo);
    auto answer = co_await std::move(placing);
    if (!answer) {
      std::string text = "OKX place_order: " + answer.error().to_string();
      if (outcome_unknown(answer.error())) co_return account::PlaceResult{Status::Unknown, {}, text};
      co_return account::PlaceResult{Status::Rejected, {}, std::move(text)};
    }
    if (answer->algo_id.empty()) {
      co_return account::PlaceResult{Status::Rejected, {},
                                     "OKX: биржа не вернула id условного ордера"};
    }
    co_return account::PlaceResult{Status::Placed, answer->algo_id, {}};
  }

  Awaitable<std::expected<std::optional<std::string>, std::string>> find_order(
      const trading::PlaceOrder& order) override {
    using Found = std::expected<std::optional<std::string>, std::string>;
    auto prepared = prepare_order(ctx_.market, ctx_.instrument, order);
    if (!prepared || !prepared->algo || !prepared->algo->algo_cl_ord_id) {
      co_return Found(std::unexpected(std::string("no client id to look for")));
    }
    auto listing = okx::fetch_all_pending_algos(*ctx_.auth, inst_type_of(ctx_.market),
                                                prepared->algo->ord_type);
    auto open = co_await std::move(listing);
    if (!open) co_return Found(std::unexpected(open.error().to_string()));
    for (const auto& a : *open) {
      if (a.algo_cl_ord_id == *prepared->algo->algo_cl_ord_id) co_return Found(a.algo_id);
    }
    co_return Found(std::optional<std::string>{});
  }

  Awaitable<account::CancelResult> cancel(std::string_view, std::string_view order_id) override {
    using Status = account::CancelResult::Status;
    const std::string base(order_id.substr(0, order_id.find(':')));
    std::vector<okx::records::CancelAlgoItem> items{{base, ctx_.instrument.inst_id}};
    auto cancelling = okx::cancel_algos(*ctx_.auth, items);
    auto acks = co_await std::move(cancelling);
    if (!acks) co_return account::CancelResult{Status::Failed, acks.error().to_string()};
    for (const auto& ack : *acks) {
      if (ack.algo_id != base && !ack.algo_id.empty()) continue;
      if (ack.s_code == "0") co_return account::CancelResult{Status::Cancelled, {}};
      if (ack.s_code == "51400" || ack.s_code == "51401") {
        co_return account::CancelResult{Status::NotFound, {}};
      }
      co_return account::CancelResult{Status::Failed,
                                      "OKX error " + ack.s_code + ": " + ack.s_msg};
    }
    co_return account::CancelResult{Status::Failed, "OKX: no answer for algo order " + base};
  }

  const std::string& local_id() const { return local_id_; }

 private:
  ConditionalContext ctx_;
  std::string local_id_;
};

}  // namespace

Awaitable<void> run_conditional_placement(ConditionalContext context, trading::PlaceOrder order) {
  using Status = account::ConditionalPlacement::Status;
  const std::string symbol = context.instrument.symbol.symbol;
  auto api = std::make_shared<OkxConditionalApi>(context);
  const auto kind = trading::client_id_kind(order.client_id);
  account::ConditionalPlacement out;
  if (kind) {
    auto placing = account::place_conditional_order(api, context.registry, symbol,
                                                    context.account_key, *kind, order);
    out = co_await std::move(placing);
  } else {
    auto placing = api->place(order);
    account::PlaceResult placed = co_await std::move(placing);
    out.status = placed.status == account::PlaceResult::Status::Placed     ? Status::Placed
                 : placed.status == account::PlaceResult::Status::Rejected ? Status::Rejected
                                                                           : Status::Unknown;
    if (!placed.order_id.empty()) out.order_id = placed.order_id;
    out.error = placed.error;
  }
  const std::string& local_id = api->local_id();
  switch (out.status) {
    case Status::Skipped:
      context.orders->report(symbol, "OKX: такой ордер уже отправляется — повторное нажатие пропущено");
      break;
    case Status::Invalid:
      context.orders->report(symbol, out.error);
      break;
    case Status::Rejected:
      if (local_id.empty()) {
        context.orders->report(symbol, out.error);
      } else {
        context.orders->settle(symbol, local_id, common::placement::Rejected{out.error});
      }
      break;
    case Status::Unknown:
      if (!local_id.empty()) context.orders->settle(symbol, local_id, common::placement::Unknown{});
      context.orders->report(symbol, "OKX: no answer to the conditional order, its state is unknown: " +
                                         out.error);
      break;
    case Status::Placed:
      if (!local_id.empty() && out.order_id) {
        context.orders->settle(symbol, local_id,
                               common::placement::Accepted{*out.order_id, std::nullopt});
      }
      break;
  }
  for (auto& [id, error] : out.cancel_failures) {
    VLOG_WARN(kLogTarget, "Algo cancel after a replacement failed", kv("algo_id", id),
              kv("error", error));
    context.orders->report(symbol, "OKX: older order " + id + " was not cancelled: " + error);
  }
}

}  // namespace vantrell::core::exchanges::okx_api

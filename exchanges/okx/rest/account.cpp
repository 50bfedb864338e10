#include "exchanges/okx/rest/account.h"

#include "exchanges/okx/rest/endpoints.h"

namespace vantrell::exchanges::okx {

namespace {

std::expected<exchange_core::Url, OkxError> trading_url(std::string_view path,
                                                        const QueryParams& params = {}) {
  return build_url(okx_endpoints().rest, path, params);
}

std::string type_text(OkxInstType type) { return std::string(inst_type_text(type)); }

constexpr std::size_t kAlgoPageLimit = 100;
constexpr std::size_t kMaxAlgoPages = 20;

}  // namespace

OkxResult<records::AccountBalance> fetch_balance(const OkxAuth& auth) {
  auto url = trading_url("/api/v5/account/balance");
  if (!url) co_return std::unexpected(std::move(url.error()));
  auto op = signed_get_one<records::AccountBalance>(auth, std::move(*url));
  co_return co_await std::move(op);
}

OkxResult<std::vector<records::PositionRecord>> fetch_positions(const OkxAuth& auth,
                                                                OkxInstType type) {
  auto url = trading_url("/api/v5/account/positions", {{"instType", type_text(type)}});
  if (!url) co_return std::unexpected(std::move(url.error()));
  auto op = signed_get<records::PositionRecord>(auth, std::move(*url));
  co_return co_await std::move(op);
}

OkxResult<std::vector<records::AccountTrade>> fetch_fills(const OkxAuth& auth, OkxInstType type,
                                                          std::optional<std::string> inst_id,
                                                          std::optional<std::uint32_t> limit) {
  QueryParams params{{"instType", type_text(type)}};
  if (inst_id) params.emplace_back("instId", std::move(*inst_id));
  if (limit) params.emplace_back("limit", std::to_string(std::min<std::uint32_t>(*limit, 100)));
  auto url = trading_url("/api/v5/trade/fills", params);
  if (!url) co_return std::unexpected(std::move(url.error()));
  auto op = signed_get<records::AccountTrade>(auth, std::move(*url));
  co_return co_await std::move(op);
}

OkxResult<std::vector<records::AccountTrade>> fetch_fills_history(
    const OkxAuth& auth, OkxInstType type, std::optional<std::string> after,
    std::optional<std::int64_t> begin, std::optional<std::int64_t> end) {
  QueryParams params{{"instType", type_text(type)}};
  if (after) params.emplace_back("after", std::move(*after));
  if (begin) params.emplace_back("begin", std::to_string(*begin));
  if (end) params.emplace_back("end", std::to_string(*end));
  params.emplace_back("limit", "100");
  auto url = trading_url("/api/v5/trade/fills-history", params);
  if (!url) co_return std::unexpected(std::move(url.error()));
  auto op = signed_get<records::AccountTrade>(auth, std::move(*url));
  co_return co_await std::move(op);
}

OkxResult<std::vector<records::OrderRecord>> fetch_pending_orders(
    const OkxAuth& auth, OkxInstType type, std::optional<std::string> inst_id) {
  QueryParams params{{"instType", type_text(type)}};
  if (inst_id) params.emplace_back("instId", std::move(*inst_id));
  auto url = trading_url("/api/v5/trade/orders-pending", params);
  if (!url) co_return std::unexpected(std::move(url.error()));
  auto op = signed_get<records::OrderRecord>(auth, std::move(*url));
  co_return co_await std::move(op);
}

OkxResult<std::vector<records::AlgoOrderEvent>> fetch_pending_algos(
    const OkxAuth& auth, OkxInstType type, std::string ord_type, std::optional<std::string> after) {
  QueryParams params{{"ordType", std::move(ord_type)}, {"instType", type_text(type)}};
  if (after) params.emplace_back("after", std::move(*after));
  params.emplace_back("limit", std::to_string(kAlgoPageLimit));
  auto url = trading_url("/api/v5/trade/orders-algo-pending", params);
  if (!url) co_return std::unexpected(std::move(url.error()));
  auto op = signed_get<records::AlgoOrderEvent>(auth, std::move(*url));
  co_return co_await std::move(op);
}

OkxResult<std::vector<records::AlgoOrderEvent>> fetch_all_pending_algos(const OkxAuth& auth,
                                                                        OkxInstType type,
                                                                        std::string ord_type) {
  std::vector<records::AlgoOrderEvent> all;
  std::optional<std::string> after;
  for (std::size_t page = 0; page < kMaxAlgoPages; ++page) {
    auto op = fetch_pending_algos(auth, type, ord_type, after);
    auto batch = co_await std::move(op);
    if (!batch) co_return std::unexpected(std::move(batch.error()));
    std::size_t n = batch->size();
    for (auto& item : *batch) all.push_back(std::move(item));
    if (n < kAlgoPageLimit || all.empty()) co_return all;
    after = all.back().algo_id;
  }
  co_return std::unexpected(OkxError(okx_error::Okx{
      "-1", "More than " + std::to_string(kMaxAlgoPages * kAlgoPageLimit) +
                " pending algo orders of type " + ord_type}));
}

OkxResult<records::AlgoOrderAck> place_algo_order(const OkxAuth& auth,
                                                  const records::AlgoOrderRequest& request) {
  auto url = trading_url("/api/v5/trade/order-algo");
  if (!url) co_return std::unexpected(std::move(url.error()));
  auto text = serde::write_json(serde::type_desc<records::AlgoOrderRequest>(), &request, false);
  if (!text) co_return std::unexpected(OkxError(std::move(text.error())));
  std::string body = std::move(*text);
  // OKX answers a refused placement with code "1" and the reason in the item.
  auto op = signed_post_text(auth, std::move(*url), std::move(body), false);
  auto envelope = co_await std::move(op);
  if (!envelope) co_return std::unexpected(std::move(envelope.error()));
  auto acks = read_data_list<records::AlgoOrderAck>(envelope->data);
  if (!acks || acks->empty()) {
    if (envelope->code != "0") {
      co_return std::unexpected(
          OkxError(okx_error::Okx{std::move(envelope->code), std::move(envelope->msg)}));
    }
    if (!acks) co_return std::unexpected(std::move(acks.error()));
    co_return std::unexpected(empty_data_error());
  }
  records::AlgoOrderAck ack = std::move(acks->front());
  if (ack.s_code != "0") co_return std::unexpected(OkxError(okx_error::Okx{ack.s_code, ack.s_msg}));
  co_return ack;
}

OkxResult<std::vector<records::AlgoOrderAck>> cancel_algos(
    const OkxAuth& auth, const std::vector<records::CancelAlgoItem>& items) {
  auto url = trading_url("/api/v5/trade/cancel-algos");
  if (!url) co_return std::unexpected(std::move(url.error()));
  auto text = serde::write_json(serde::type_desc<std::vector<records::CancelAlgoItem>>(), &items,
                                false);
  if (!text) co_return std::unexpected(OkxError(std::move(text.error())));
  std::string body = std::move(*text);
  auto op = signed_post_text(auth, std::move(*url), std::move(body), false);
  auto envelope = co_await std::move(op);
  if (!envelope) co_return std::unexpected(std::move(envelope.error()));
  auto acks = read_data_list<records::AlgoOrderAck>(envelope->data);
  // A refusal of the whole request carries no items: its code and message are the answer.
  if (envelope->code != "0" && (!acks || acks->empty())) {
    co_return std::unexpected(
        OkxError(okx_error::Okx{std::move(envelope->code), std::move(envelope->msg)}));
  }
  co_return acks;
}

std::expected<void, OkxError> all_acknowledged(const std::vector<records::AlgoOrderAck>& acks,
                                               std::size_t expected_count) {
  for (const auto& ack : acks) {
    if (ack.s_code != "0") return std::unexpected(OkxError(okx_error::Okx{ack.s_code, ack.s_msg}));
  }
  if (acks.size() < expected_count) {
    return std::unexpected(OkxError(okx_error::Okx{"-1", "Not every algo order was answered"}));
  }
  return {};
}

OkxResult<records::LeverageInfo> set_leverage(const OkxAuth& auth,
                                              const records::SetLeverageRequest& request) {
  auto url = trading_url("/api/v5/account/set-leverage");
  if (!url) co_return std::unexpected(std::move(url.error()));
  auto op = signed_post_one<records::LeverageInfo, records::SetLeverageRequest>(
      auth, std::move(*url), request);
  co_return co_await std::move(op);
}

OkxResult<std::vector<records::LeverageInfo>> fetch_leverage_info(const OkxAuth& auth,
                                                                  std::string inst_id,
                                                                  std::string mgn_mode) {
  auto url = trading_url("/api/v5/account/leverage-info",
                         {{"instId", std::move(inst_id)}, {"mgnMode", std::move(mgn_mode)}});
  if (!url) co_return std::unexpected(std::move(url.error()));
  auto op = signed_get<records::LeverageInfo>(auth, std::move(*url));
  co_return co_await std::move(op);
}

OkxResult<std::vector<records::BillEntry>> fetch_bills(const OkxAuth& auth, OkxInstType type,
                                                       std::string bill_type,
                                                       std::optional<std::string> after,
                                                       std::optional<std::int64_t> begin) {
  QueryParams params{{"instType", type_text(type)}, {"type", std::move(bill_type)}};
  if (after) params.emplace_back("after", std::move(*after));
  if (begin) params.emplace_back("begin", std::to_string(*begin));
  params.emplace_back("limit", "100");
  auto url = trading_url("/api/v5/account/bills", params);
  if (!url) co_return std::unexpected(std::move(url.error()));
  auto op = signed_get<records::BillEntry>(auth, std::move(*url));
  co_return co_await std::move(op);
}

}  // namespace vantrell::exchanges::okx

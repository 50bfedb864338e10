#include "exchanges/okx/rest/market.h"

#include <algorithm>

#include "exchanges/okx/rest/endpoints.h"

namespace vantrell::exchanges::okx {

namespace {

std::expected<exchange_core::Url, OkxError> market_url(std::string_view path,
                                                       const QueryParams& params = {}) {
  return build_url(okx_endpoints().market_rest, path, params);
}

OkxResult<std::vector<records::CandleRow>> candles_at(ClientCache cache, std::string_view path,
                                                      std::string inst_id, std::string bar,
                                                      std::optional<std::int64_t> after,
                                                      std::uint32_t limit, std::uint32_t cap) {
  QueryParams params{{"instId", std::move(inst_id)}, {"bar", std::move(bar)}};
  if (after) params.emplace_back("after", std::to_string(*after));
  params.emplace_back("limit", std::to_string(std::clamp<std::uint32_t>(limit, 1, cap)));
  auto url = market_url(path, params);
  if (!url) co_return std::unexpected(std::move(url.error()));
  auto op = public_get<std::vector<std::string>>(std::move(cache), std::move(*url));
  auto rows = co_await std::move(op);
  if (!rows) co_return std::unexpected(std::move(rows.error()));
  std::vector<records::CandleRow> out;
  out.reserve(rows->size());
  for (const auto& row : *rows) {
    auto candle = records::read_candle_row(row);
    if (!candle) {
      co_return std::unexpected(OkxError(okx_error::Okx{"-1", "Invalid candle row"}));
    }
    // A REST row of exactly eight texts is a closed candle of the past.
    if (row.size() == 8) candle->confirmed = true;
    out.push_back(*candle);
  }
  co_return out;
}

}  // namespace

std::string_view inst_type_text(OkxInstType type) {
  return type == OkxInstType::Spot ? "SPOT" : "SWAP";
}

std::expected<DateTime, OkxError> server_time_from_ts(std::string_view ts) {
  auto millis = records::parse_i64_text(ts);
  std::optional<DateTime> at;
  if (millis) at = DateTime::from_timestamp_millis(*millis);
  if (!at) {
    return std::unexpected(OkxError(okx_error::Okx{"-1", "Invalid server time: " + std::string(ts)}));
  }
  return *at;
}

OkxResult<DateTime> fetch_server_time(ClientCache cache) {
  auto url = market_url("/api/v5/public/time");
  if (!url) co_return std::unexpected(std::move(url.error()));
  auto op = public_get_one<records::ServerTimeResponse>(std::move(cache), std::move(*url));
  auto reply = co_await std::move(op);
  if (!reply) co_return std::unexpected(std::move(reply.error()));
  co_return server_time_from_ts(reply->ts);
}

namespace {
class OkxTimeProvider final : public exchange_core::ServerTimeProvider {
 public:
  explicit OkxTimeProvider(ClientCache cache) : cache_(std::move(cache)) {}
  boost::asio::awaitable<std::expected<DateTime, ErrorBox>> server_time() override {
    auto op = fetch_server_time(cache_);
    auto t = co_await std::move(op);
    if (!t) co_return std::unexpected(ErrorBox(std::move(t.error())));
    co_return *t;
  }

 private:
  ClientCache cache_;
};
}  // namespace

std::shared_ptr<exchange_core::ServerTimeProvider> okx_time_provider(ClientCache cache) {
  return std::make_shared<OkxTimeProvider>(std::move(cache));
}

OkxResult<OkxAuth> start_okx_auth(OkxCredentials credentials, ClientCache cache,
                                  exchange_core::TimeSyncSettings settings) {
  auto provider = okx_time_provider(cache);
  auto syncing = exchange_core::sync_time_offset(std::move(provider), settings);
  auto sync = co_await std::move(syncing);
  if (!sync) co_return std::unexpected(OkxError(std::move(sync.error())));
  OkxAuth auth;
  auth.credentials = std::move(credentials);
  auth.time_sync = std::make_shared<exchange_core::TimeOffsetSync>(std::move(*sync));
  auth.proxy = std::shared_ptr<exchange_core::ProxyProvider>(cache, &cache->provider());
  auth.client = std::move(cache);
  co_return auth;
}

OkxResult<std::vector<records::SpotInstrument>> fetch_spot_instruments(ClientCache cache) {
  auto url = market_url("/api/v5/public/instruments", {{"instType", "SPOT"}});
  if (!url) co_return std::unexpected(std::move(url.error()));
  auto op = public_get<records::SpotInstrument>(std::move(cache), std::move(*url));
  co_return co_await std::move(op);
}

OkxResult<std::vector<records::SwapInstrument>> fetch_swap_instruments(ClientCache cache) {
  auto url = market_url("/api/v5/public/instruments", {{"instType", "SWAP"}});
  if (!url) co_return std::unexpected(std::move(url.error()));
  auto op = public_get<records::SwapInstrument>(std::move(cache), std::move(*url));
  co_return co_await std::move(op);
}

OkxResult<records::Ticker> fetch_ticker(ClientCache cache, std::string inst_id) {
  auto url = market_url("/api/v5/market/ticker", {{"instId", std::move(inst_id)}});
  if (!url) co_return std::unexpected(std::move(url.error()));
  auto op = public_get_one<records::Ticker>(std::move(cache), std::move(*url));
  co_return co_await std::move(op);
}

OkxResult<std::vector<records::Ticker>> fetch_tickers(ClientCache cache, OkxInstType type) {
  auto url = market_url("/api/v5/market/tickers", {{"instType", std::string(inst_type_text(type))}});
  if (!url) co_return std::unexpected(std::move(url.error()));
  auto op = public_get<records::Ticker>(std::move(cache), std::move(*url));
  co_return co_await std::move(op);
}

OkxResult<std::vector<records::PublicTrade>> fetch_trades(ClientCache cache, std::string inst_id,
                                                          std::uint32_t limit) {
  auto url = market_url("/api/v5/market/trades",
                        {{"instId", std::move(inst_id)},
                         {"limit", std::to_string(std::clamp<std::uint32_t>(limit, 1, kMaxRecentTrades))}});
  if (!url) co_return std::unexpected(std::move(url.error()));
  auto op = public_get<records::PublicTrade>(std::move(cache), std::move(*url));
  co_return co_await std::move(op);
}

OkxResult<std::vector<records::CandleRow>> fetch_candles(ClientCache cache, std::string inst_id,
                                                         std::string bar,
                                                         std::optional<std::int64_t> after,
                                                         std::uint32_t limit) {
  return candles_at(std::move(cache), "/api/v5/market/candles", std::move(inst_id), std::move(bar),
                    after, limit, kMaxCandlesPerPage);
}

OkxResult<std::vector<records::CandleRow>> fetch_history_candles(
    ClientCache cache, std::string inst_id, std::string bar, std::optional<std::int64_t> after,
    std::uint32_t limit) {
  return candles_at(std::move(cache), "/api/v5/market/history-candles", std::move(inst_id),
                    std::move(bar), after, limit, kMaxHistoryCandlesPerPage);
}

OkxResult<records::BookSnapshot> fetch_book(ClientCache cache, std::string inst_id,
                                            std::uint32_t depth) {
  auto url = market_url("/api/v5/market/books",
                        {{"instId", std::move(inst_id)},
                         {"sz", std::to_string(std::clamp<std::uint32_t>(depth, 1, kMaxBookDepth))}});
  if (!url) co_return std::unexpected(std::move(url.error()));
  auto op = public_get_one<records::BookSnapshot>(std::move(cache), std::move(*url));
  co_return co_await std::move(op);
}

OkxResult<records::FundingRate> fetch_funding_rate(ClientCache cache, std::string inst_id) {
  auto url = market_url("/api/v5/public/funding-rate", {{"instId", std::move(inst_id)}});
  if (!url) co_return std::unexpected(std::move(url.error()));
  auto op = public_get_one<records::FundingRate>(std::move(cache), std::move(*url));
  co_return co_await std::move(op);
}

OkxResult<std::vector<records::PositionTier>> fetch_position_tiers(ClientCache cache,
                                                                   std::string inst_family) {
  auto url = market_url("/api/v5/public/position-tiers", {{"instType", "SWAP"},
                                                          {"tdMode", "isolated"},
                                                          {"instFamily", std::move(inst_family)}});
  if (!url) co_return std::unexpected(std::move(url.error()));
  auto op = public_get<records::PositionTier>(std::move(cache), std::move(*url));
  co_return co_await std::move(op);
}

}  // namespace vantrell::exchanges::okx

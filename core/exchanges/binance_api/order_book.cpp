#include "core/exchanges/binance_api/order_book.h"

namespace vantrell::core::exchanges::binance_api {

namespace records = ::vantrell::exchanges::binance::records;

namespace {

std::vector<order_book::PriceQty> levels(const std::vector<records::Order>& in,
                                         order_book::DepthLevelBuffers* buffers = nullptr) {
  std::vector<order_book::PriceQty> out;
  if (buffers) out = buffers->take();
  out.reserve(in.size());
  for (const auto& l : in) out.push_back(order_book::PriceQty{l.price, l.qty});
  return out;
}

}  // namespace

std::string market_stream_name(std::string_view symbol, std::string_view suffix) {
  std::string out(symbol);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  out += suffix;
  return out;
}

std::string depth_stream_name(std::string_view symbol) {
  return market_stream_name(symbol, "@depth@100ms");
}

order_book::DepthMessage depth_update_message(const records::OrderBookUpdate& update,
                                              order_book::DepthLevelBuffers* buffers) {
  order_book::DepthMessage msg;
  if (update.previous_final_update_id) {
    msg.sequence = order_book::seq::Linked{update.first_update_id, update.final_update_id,
                                           *update.previous_final_update_id};
  } else {
    msg.sequence = order_book::seq::Range{update.first_update_id, update.final_update_id};
  }
  msg.bids = levels(update.bids, buffers);
  msg.asks = levels(update.asks, buffers);
  return msg;
}

order_book::DepthMessage depth_snapshot_message(const records::OrderBook& snapshot) {
  order_book::DepthMessage msg;
  msg.sequence = order_book::seq::Single{snapshot.lastUpdateId};
  msg.bids = levels(snapshot.bids);
  msg.asks = levels(snapshot.asks);
  msg.is_snapshot = true;
  return msg;
}

order_book::SyncPolicy depth_sync_policy(market::MarketType market) {
  order_book::SyncPolicy policy;
  policy.snapshot_links_updates = market == market::MarketType::Spot;
  return policy;
}

}  // namespace vantrell::core::exchanges::binance_api

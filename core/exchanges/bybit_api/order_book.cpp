#include "core/exchanges/bybit_api/order_book.h"

namespace vantrell::core::exchanges::bybit_api {

namespace {

std::vector<order_book::PriceQty> levels(const std::vector<records::BookLevel>& in) {
  std::vector<order_book::PriceQty> out;
  out.reserve(in.size());
  for (const auto& l : in) out.push_back(order_book::PriceQty{l.price, l.qty});
  return out;
}

}  // namespace

std::string order_book_topic(std::string_view symbol) {
  std::string out = "orderbook." + std::to_string(kBookDepth) + ".";
  for (char c : symbol) out.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
  return out;
}

order_book::DepthMessage depth_message(const records::OrderBook& book, bool snapshot) {
  order_book::DepthMessage msg;
  msg.sequence = order_book::seq::Single{book.u};
  msg.bids = levels(book.b);
  msg.asks = levels(book.a);
  msg.is_snapshot = snapshot;
  return msg;
}

std::optional<order_book::DepthMessage> depth_message(const records::PublicDataExt& data) {
  const auto* book = std::get_if<records::OrderBook>(&data.data);
  if (!book) return std::nullopt;
  return depth_message(*book, data.type == records::MessageType::Snapshot);
}

order_book::SyncPolicy bybit_sync_policy() {
  order_book::SyncPolicy policy;
  policy.snapshot_links_updates = true;
  return policy;
}

}  // namespace vantrell::core::exchanges::bybit_api

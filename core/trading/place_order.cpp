#include "core/trading/place_order.h"

#include <fmt/format.h>

#include "base/crypto/uuid.h"
#include "core/order_book/orders.h"

namespace vantrell::core::trading {

namespace {

// A trail offset as its variant with the value: Abs(25), Percent(0.5).
struct TrailOffsetForm {
  const TrailOffset* offset;
  void debug_fmt(DebugWriter& w) const {
    w.debug_tuple(offset->kind == TrailOffset::Kind::Abs ? "Abs" : "Percent")
        .field(offset->value)
        .finish();
  }
};

std::optional<bool> flag(bool set) {
  return set ? std::optional<bool>(true) : std::nullopt;
}

}  // namespace

void debug_fmt(DebugWriter& w, const PlaceOrder& order) {
  std::optional<TrailOffsetForm> trail;
  if (order.trail_offset) trail = TrailOffsetForm{&*order.trail_offset};
  w.debug_struct("PlaceOrder")
      .field("client_id", order.client_id)
      .field("pair", order.pair)
      .field("price", order.price)
      .field("qty", order.qty)
      .field("side", order.side)
      .field("order_type", order.order_type)
      .field("reduce_only", flag(order.reduce_only))
      .field("market_type", order.market_type)
      .field("trigger_price", order.trigger_price)
      .field("trigger_above", flag(order.trigger_above))
      .field("trail_offset", trail)
      .finish();
}

std::string_view order_type_name(OrderType type) {
  switch (type) {
    case OrderType::Limit:
      return "Limit";
    case OrderType::Market:
      return "Market";
    case OrderType::StopMarket:
      return "StopMarket";
    case OrderType::StopLimit:
      return "StopLimit";
    case OrderType::TrailingStop:
      return "TrailingStop";
  }
  return "";
}

std::string_view side_name(Side side) {
  return side == Side::Buy ? "Buy" : "Sell";
}

std::expected<void, TextError> validate_order_request(const PlaceOrder& order) {
  auto fail = [](std::string text) { return std::unexpected(TextError{std::move(text)}); };
  if (!order.qty.is_positive()) return fail("Quantity must be positive");
  if (order.price && !order.price->is_positive()) return fail("Price must be positive");
  if (order.trigger_price && !order.trigger_price->is_positive()) {
    return fail("Trigger price must be positive");
  }
  if (order.order_type == OrderType::Limit || order.order_type == OrderType::Market) return {};
  if (!order.trigger_price && order.order_type != OrderType::TrailingStop) {
    return fail(fmt::format("{} order requires trigger_price", order_type_name(order.order_type)));
  }
  if (order.order_type == OrderType::StopLimit && !order.price) {
    return fail("StopLimit order requires limit price");
  }
  if (order.order_type == OrderType::TrailingStop && !order.trail_offset) {
    return fail("TrailingStop order requires trail_offset");
  }
  return {};
}

std::string_view order_id_kind_prefix(OrderIdKind kind) {
  return order_book::conditional_kind_prefix(kind);
}

std::optional<OrderIdKind> order_id_kind_of(std::string_view client_id) {
  return order_book::client_id_text_kind(client_id);
}

std::optional<OrderIdKind> client_id_kind(const std::optional<std::string>& client_id) {
  return order_book::client_id_kind(client_id);
}

std::optional<OrderIdKind> classify_order_id_prefix(const AccountOrder& order) {
  return client_id_kind(order.client_id);
}

bool has_conditional_prefix(const std::optional<std::string>& client_id) {
  return client_id_kind(client_id).has_value();
}

std::string new_client_id(std::optional<OrderIdKind> kind) {
  std::string id = Uuid::new_v4().to_simple();
  if (kind) id.insert(0, order_id_kind_prefix(*kind));
  return id;
}

}  // namespace vantrell::core::trading

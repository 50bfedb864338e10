#include "exchanges/exchange-core/rest/order_form.h"

#include <cstddef>
#include <utility>

namespace vantrell::exchange_core {

QueryParams order_form_params(const OrderForm& f, const OrderFormNames& n) {
  const bool closes_all = f.close_position.value_or(false);
  QueryParams out;
  auto add = [&](std::string_view k, std::string v) {
    out.emplace_back(std::string(k), std::move(v));
  };
  auto add_decimal = [&](std::string_view k, const std::optional<Decimal>& v) {
    if (v) add(k, v->to_string());
  };
  auto add_bool = [&](std::string_view k, const std::optional<bool>& v) {
    if (v) add(k, *v ? "true" : "false");
  };
  add(n.symbol, f.symbol);
  add(n.side, std::string(n.sides[static_cast<std::size_t>(f.side)]));
  add(n.type, f.type);
  if (!closes_all) add_decimal(n.quantity, f.quantity);
  add_decimal(n.price, f.price);
  add_decimal(n.trigger_price, f.trigger_price);
  add_decimal(n.callback_rate, f.callback_rate);
  add_decimal(n.activation_price, f.activation_price);
  if (!closes_all) add_bool(n.reduce_only, f.reduce_only);
  add_bool(n.close_position, f.close_position);
  if (f.time_in_force) add(n.time_in_force, *f.time_in_force);
  if (f.client_order_id) add(n.client_order_id, *f.client_order_id);
  if (f.position_side) {
    add(n.position_side, std::string(n.position_sides[static_cast<std::size_t>(*f.position_side)]));
  }
  return out;
}

}  // namespace vantrell::exchange_core

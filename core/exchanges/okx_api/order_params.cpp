#include "core/exchanges/okx_api/order_params.h"

#include <cctype>

namespace vantrell::core::exchanges::okx_api {

namespace records = ::vantrell::exchanges::okx::records;

std::string okx_client_id(std::string_view id) {
  std::string out;
  for (char c : id) {
    if (std::isalnum(static_cast<unsigned char>(c))) out.push_back(c);
    if (out.size() == 32) break;
  }
  return out;
}

namespace {

Decimal round_down_to(const Decimal& value, const Decimal& step) {
  if (step.is_zero()) return value;
  return ((value / step).floor() * step).normalize();
}

Decimal round_to(const Decimal& value, const Decimal& step) {
  if (step.is_zero()) return value;
  return ((value / step).round() * step).normalize();
}

std::string side_text(trading::Side side) { return side == trading::Side::Buy ? "buy" : "sell"; }

}  // namespace

std::expected<PreparedOrder, std::string> prepare_order(MarketType market,
                                                        const OrderInstrument& instrument,
                                                        const trading::PlaceOrder& order) {
  PreparedOrder out;
  out.shown = order;
  const Symbol& s = instrument.symbol;
  // Prices on the tick.
  if (order.price) out.shown.price = round_to(*order.price, s.price_precision);
  if (order.trigger_price) out.shown.trigger_price = round_to(*order.trigger_price, s.price_precision);
  // The size OKX takes: base units on spot, contracts on swaps.
  Decimal size;
  if (market == MarketType::Futures) {
    if (!instrument.spec || instrument.spec->ct_val.is_zero()) {
      return std::unexpected("OKX: instrument data missing for " + s.symbol);
    }
    auto contracts = to_contracts(order.qty, *instrument.spec);
    if (!contracts) {
      return std::unexpected("OKX: quantity below one lot of " + s.symbol + " (" +
                             min_order_base_qty(*instrument.spec).to_string() + ")");
    }
    size = *contracts;
    out.shown.qty = (size * instrument.spec->ct_val).normalize();
  } else {
    size = round_down_to(order.qty, s.size_precision);
    if (!size.is_positive()) {
      return std::unexpected("OKX: quantity below one lot of " + s.symbol + " (" +
                             s.size_precision.to_string() + ")");
    }
    out.shown.qty = size;
  }
  std::optional<std::string> client_id;
  if (order.client_id) {
    std::string id = okx_client_id(*order.client_id);
    if (!id.empty()) client_id = std::move(id);
  }
  const std::string td_mode = market == MarketType::Spot ? "cash" : std::string(kMarginMode);

  if (order.order_type == trading::OrderType::Limit ||
      order.order_type == trading::OrderType::Market) {
    records::WsOrderRequest r;
    r.inst_id = instrument.inst_id;
    r.td_mode = td_mode;
    r.side = side_text(order.side);
    r.ord_type = order.order_type == trading::OrderType::Limit ? "limit" : "market";
    r.sz = size;
    if (order.order_type == trading::OrderType::Limit) r.px = out.shown.price;
    r.cl_ord_id = client_id;
    if (instrument.inst_id_code != 0) r.inst_id_code = std::to_string(instrument.inst_id_code);
    if (market == MarketType::Spot) {
      r.tgt_ccy = "base_ccy";
    } else {
      r.ccy = s.pair.quote;
      if (order.reduce_only) r.reduce_only = true;
    }
    out.regular = std::move(r);
    return out;
  }

  records::AlgoOrderRequest a;
  a.inst_id = instrument.inst_id;
  a.td_mode = td_mode;
  a.side = side_text(order.side);
  a.sz = size;
  a.algo_cl_ord_id = client_id;
  if (market == MarketType::Spot) {
    a.tgt_ccy = "base_ccy";
  } else if (order.reduce_only) {
    a.reduce_only = true;
  }
  if (order.order_type == trading::OrderType::TrailingStop) {
    if (market == MarketType::Spot) return std::unexpected("OKX Spot does not support Trailing Stop");
    a.ord_type = "move_order_stop";
    const trading::TrailOffset& trail = *order.trail_offset;
    if (trail.kind == trading::TrailOffset::Kind::Percent) {
      const Decimal ratio = (trail.value / Decimal(100)).normalize();
      if (ratio < Decimal::parse_or_panic(kMinCallbackRatio) ||
          ratio > Decimal::parse_or_panic(kMaxCallbackRatio)) {
        return std::unexpected("OKX: trailing distance must be between 0.1% and 5% (" +
                               trail.value.to_string() + "%)");
      }
      a.callback_ratio = ratio;
    } else {
      if (!trail.value.is_positive()) return std::unexpected("OKX: trailing distance must be positive");
      a.callback_spread = round_to(trail.value, s.price_precision);
    }
    if (out.shown.trigger_price) a.active_px = out.shown.trigger_price;
    out.algo = std::move(a);
    return out;
  }
  // Stops: a trigger order at the trigger price, filled at market (-1) or at the limit price.
  a.ord_type = "trigger";
  a.trigger_px = out.shown.trigger_price;
  a.trigger_px_type = "last";
  a.order_px = order.order_type == trading::OrderType::StopLimit ? out.shown.price
                                                                 : Decimal::parse_or_panic("-1");
  out.algo = std::move(a);
  return out;
}

}  // namespace vantrell::core::exchanges::okx_api

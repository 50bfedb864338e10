#include "exchanges/exchange-core/rest/order_form.h"

#include <gtest/gtest.h>

namespace vantrell::exchange_core {
namespace {

// An exchange of our own naming: every name and text comes from its table.
constexpr OrderFormNames kSample{.symbol = "inst",
                                 .side = "dir",
                                 .type = "kind",
                                 .quantity = "size",
                                 .price = "px",
                                 .trigger_price = "triggerPx",
                                 .callback_rate = "trail",
                                 .activation_price = "activePx",
                                 .reduce_only = "reduce",
                                 .close_position = "closeAll",
                                 .time_in_force = "tif",
                                 .client_order_id = "clientId",
                                 .position_side = "posSide",
                                 .sides = {"bid", "ask"},
                                 .position_sides = {"net", "long", "short"}};

Decimal d(std::string_view text) {
  return Decimal::parse_or_panic(text);
}

TEST(OrderForm, PairsInOneOrderUnderTheExchangesNames) {
  OrderForm form;
  form.symbol = "BTC-USDT";
  form.side = FormSide::Sell;
  form.type = "stop";
  form.quantity = d("0.010");
  form.price = d("89.5");
  form.trigger_price = d("90");
  form.reduce_only = false;
  form.time_in_force = "gtc";
  form.client_order_id = "sl-1";
  form.position_side = FormPositionSide::Long;
  EXPECT_EQ(order_form_params(form, kSample), (QueryParams{{"inst", "BTC-USDT"},
                                                           {"dir", "ask"},
                                                           {"kind", "stop"},
                                                           {"size", "0.010"},
                                                           {"px", "89.5"},
                                                           {"triggerPx", "90"},
                                                           {"reduce", "false"},
                                                           {"tif", "gtc"},
                                                           {"clientId", "sl-1"},
                                                           {"posSide", "long"}}));

  // Closing the whole position: neither the size nor reduce-only go with it.
  form.close_position = true;
  form.price.reset();
  form.time_in_force.reset();
  form.client_order_id.reset();
  form.position_side.reset();
  EXPECT_EQ(order_form_params(form, kSample), (QueryParams{{"inst", "BTC-USDT"},
                                                           {"dir", "ask"},
                                                           {"kind", "stop"},
                                                           {"triggerPx", "90"},
                                                           {"closeAll", "true"}}));
}

}  // namespace
}  // namespace vantrell::exchange_core

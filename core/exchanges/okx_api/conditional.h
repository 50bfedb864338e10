#pragma once
// OKX conditional orders (stop-loss, take-profit, trailing) as algo orders, placed through the
// common replace-on-repeat flow (core/account/conditional_placement.h): a click while one of the
// kind is on its way is told and dropped; the new order is placed first and the older ones of
// its kind are cancelled only once OKX accepted it (OKX keeps several algo orders of a kind at
// once); a cancel that fails is shown; a placement without an answer is looked up by its client
// id before it is called failed.
#include <memory>
#include <string>

#include "base/async/async.h"
#include "core/account/registry.h"
#include "core/exchanges/common/unconfirmed_orders.h"
#include "core/exchanges/okx_api/order_params.h"
#include "core/exchanges/okx_api/user_data.h"

namespace vantrell::core::exchanges::okx_api {

struct ConditionalContext {
  MarketType market = MarketType::Spot;
  SharedAuth auth;
  std::string account_key;
  account::RegistryHandle registry;
  std::shared_ptr<common::UnconfirmedOrders> orders;
  OrderInstrument instrument;
};

// The whole placement of one conditional order (the request is prepared again per try).
Awaitable<void> run_conditional_placement(ConditionalContext context, trading::PlaceOrder order);

}  // namespace vantrell::core::exchanges::okx_api

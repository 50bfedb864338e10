#pragma once
// The order road of one Bybit account over its trade WebSocket ("Order commands"): every
// placement is shown at once as unconfirmed under a fresh local id, which travels as the
// command's reqId (and as orderLinkId when the order has no client id of its own, so that a
// query can find it); the reply settles it: retCode 0 confirms under Bybit's order id, any
// other code removes it and tells the user Bybit's text. A placement without an answer after
// kOrderAnswerDeadline is "unknown" (the user is told, the record stays) and is asked for by
// its orderLinkId over REST: found is accepted, not found was never placed. An order is never
// dropped silently: with the channel down the user is told it was not sent.
//
// Cancels go one command per order; a cancel counts as done only when Bybit confirms it
// ("order not exists" shows the order again).
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/async/async.h"
#include "base/async/channel.h"
#include "base/serde/json_value.h"
#include "core/exchanges/common/unconfirmed_orders.h"
#include "core/stream/env.h"
#include "core/trading/place_order.h"
#include "exchanges/bybit/records/ws.h"

namespace vantrell::core::exchanges::bybit_api {

namespace records = ::vantrell::exchanges::bybit::records;

inline constexpr std::chrono::seconds kOrderAnswerDeadline{10};
inline constexpr std::chrono::seconds kOrderAnswerCheckPeriod{1};
// "Bybit Spot does not support Trailing Stop"
inline constexpr std::string_view kSpotTrailingRefusal = "Bybit Spot does not support Trailing Stop";

// The order.create arguments of a placement (keys written in byte order).
JsonValue order_create_args(const trading::PlaceOrder& order, bool linear,
                            std::string_view order_link_id);
// The order.cancel arguments; `stop_order` adds orderFilter "StopOrder" (spot conditional).
JsonValue order_cancel_args(bool linear, std::string_view symbol, std::string_view order_id,
                            bool stop_order);

// What a query of an unanswered placement found.
struct LinkQueryAnswer {
  std::optional<std::string> order_id;  // none: Bybit has no such order
  std::optional<std::string> error;     // the query itself failed
};
using LinkQuery = std::function<Awaitable<LinkQueryAnswer>(std::string symbol,
                                                           std::string order_link_id)>;

class OrderChannel {
 public:
  OrderChannel(bool linear, common::UnconfirmedOrders orders, LinkQuery query = {});

  void set_sender(Sender<records::WsRequest> sender,
                  std::shared_ptr<const stream::StreamClock> clock = nullptr);
  // The connection ended: placements without an answer become unknown and are asked for,
  // hidden orders whose cancels got no answer show again.
  void clear_sender();
  bool connected() const;

  // Returns the local id (empty when not sent). `on_accepted` runs once Bybit has accepted the
  // order (a replaced protective order is cancelled only then).
  std::string place(const trading::PlaceOrder& order, std::function<void()> on_accepted = {});
  // `stop_orders`: the ids the books list as conditional (spot cancels carry orderFilter).
  void cancel(std::string_view symbol, const std::vector<std::string>& order_ids,
              const std::vector<std::string>& stop_orders = {});
  // The closing order now, the opening order only once Bybit has accepted the closing one.
  void reverse(const trading::PlaceOrder& close, trading::PlaceOrder open);

  void on_reply(const records::TradeResponse& reply);
  // Placements past `deadline` without an answer: unknown now, then asked for. Returns how
  // many expired.
  std::size_t expire_unanswered(stream::Duration deadline);

  common::UnconfirmedOrders& orders() { return orders_; }
  std::size_t in_flight() const;

 private:
  struct Placement {
    std::string symbol;
    std::string local_id;
    std::string link_id;
    MonotonicInstant sent_at;
    std::function<void()> on_accepted;
  };
  struct Cancel {
    std::string symbol;
    std::string order_id;
  };
  bool send(records::WsRequest request);
  void resolve_unknown(Placement placement);
  MonotonicInstant now() const;

  bool linear_;
  common::UnconfirmedOrders orders_;
  LinkQuery query_;
  mutable std::mutex mutex_;
  std::optional<Sender<records::WsRequest>> sender_;
  std::shared_ptr<const stream::StreamClock> clock_;
  std::map<std::string, Placement, std::less<>> placements_;  // by request id
  std::map<std::string, Cancel, std::less<>> cancels_;        // by request id
  std::map<std::string, trading::PlaceOrder, std::less<>> reversals_;  // by closing request id
};

}  // namespace vantrell::core::exchanges::bybit_api

#pragma once
// The order road over Binance's WebSocket API: the commands an account's order-command
// channel carries, queuing a placement or cancels onto it, and the handling of each reply
// (confirm and rename to the exchange's id, remove and tell the user, or a benign cancel race).
//
// The channel itself belongs to the account's "Order commands" connection; here it is a
// sender function that answers false when the connection is down, in which case the order is
// not dropped silently: its record goes and the user gets an error event.
#include <atomic>
#include <cstdint>
#include <expected>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/async/oneshot.h"
#include "base/serde/json_value.h"
#include "core/stream/env.h"
#include "core/exchanges/common/unconfirmed_orders.h"
#include "core/trading/place_order.h"
#include "exchanges/binance/records/ws_api.h"
#include "exchanges/binance/ws/commands.h"

namespace vantrell::core::exchanges::binance_api {

// The WebSocket API request is the connector's: one record from the order road to the wire.
using WsApiMethod = ::vantrell::exchanges::binance::WsApiMethod;
using WsApiRequest = ::vantrell::exchanges::binance::WsApiRequest;
// "userDataStream.subscribe.signature", "userDataStream.ping", "ping", "order.place",
// "order.cancel", "openOrders.cancelAll"
std::string_view ws_api_method_text(WsApiMethod method);

// The frame text: {"id": .., "method": .., "params": {..}} with the params' keys in order.
std::string ws_api_request_text(const WsApiRequest& request);

// Puts one request on the account's channel; false when the channel's connection is gone.
using OrderCommandSender = std::function<bool(WsApiRequest)>;

inline constexpr std::string_view kExchangeLabel = "Binance";

// "Binance Error: {code}. Msg: {msg}"
std::string binance_error_text(
    const ::vantrell::exchanges::binance::records::ServerResponse& error);

// Records the order as unconfirmed under a fresh local id and sends "order.place" with that
// id. Returns the local id. A channel that is down settles the record as not sent. An order
// without a client id of its own is sent with the local id as its client id, so that a query
// can find it when its answer does not come.
std::string queue_place_order(common::UnconfirmedOrders& orders, const trading::PlaceOrder& order,
                              const OrderCommandSender& sender, bool hedge_mode = false);

// Hides the listed orders while their cancels travel, then sends one "order.cancel" per id
// that is a number (local ids have nothing to cancel at the exchange). A channel that is down
// shows the orders again and tells the user.
void queue_cancel_orders(common::UnconfirmedOrders& orders, std::string_view symbol,
                         const std::vector<std::string>& order_ids,
                         const OrderCommandSender& sender);

// What became of one reply (for the log and for tests).
enum class ReplyEffect : std::uint8_t {
  Pong,
  Confirmed,        // placement accepted: record renamed to the exchange's id
  CancelConfirmed,  // the cancel's order reported cancelled
  Ignored,          // another status, or a reply without id
  PingRejected,
  BenignCancelRace,
  Rejected,  // error event pushed, record removed
};

// One reply of the order-command connection in the form the handling needs: its id, then an
// order result, the keep-alive's answer, or the error's display text; none of the three is
// another result (the request with the id is done).
struct OrderReply {
  std::optional<std::string> id;
  std::optional<::vantrell::exchanges::binance::records::OrderResponse> order;
  bool pong = false;
  std::optional<std::string> error;
};
OrderReply order_reply_from(const ::vantrell::exchanges::binance::records::WsResponse& reply);

// Handles one reply of the order-command connection.
ReplyEffect handle_order_reply(common::UnconfirmedOrders& orders, const OrderReply& reply);
inline ReplyEffect handle_order_reply(
    common::UnconfirmedOrders& orders,
    const ::vantrell::exchanges::binance::records::WsResponse& reply) {
  return handle_order_reply(orders, order_reply_from(reply));
}

}  // namespace vantrell::core::exchanges::binance_api

namespace vantrell::core::exchanges::binance_api {

// One account's order side: the order-command channel's current sender (swapped on every
// connection), the unconfirmed-order lifecycle, and position reversals in progress.
// Thread-safe: orders are queued from the GUI thread while replies arrive on the
// connection's task.
class OrderChannel {
 public:
  explicit OrderChannel(common::UnconfirmedOrders orders);

  // The connection publishes its sender when it connects and clears it when it ends. What
  // the ended connection left unanswered is settled then: a placement's outcome is unknown
  // (the user is told; the account's orders will show what became of it), a reversal waiting
  // for its closing order stops, and hidden orders whose cancel got no answer show again.
  // `clock` times the placements' answers (none: the system clock).
  void set_sender(OrderCommandSender sender,
                  std::shared_ptr<const stream::StreamClock> clock = nullptr);
  void clear_sender();
  // The placements sent at least `deadline` ago without an answer: each is "unknown" now (the
  // user is told, the record stays) and is asked for with "order.status" by its client id.
  // The query's answer settles it: an order the exchange has is accepted under its id, one it
  // does not know ("-2013") was never placed and its record goes. A cancel without an answer
  // by then is not counted as done: its order shows again and the user is told (the account
  // data tells whether it is gone). Returns how many placements and cancels expired.
  std::size_t expire_unanswered(stream::Duration deadline);
  bool connected() const;
  // The futures account's position mode, as the account data last read it: in hedge mode
  // orders name their position side (apply_position_mode).
  void set_hedge_mode(bool hedge) { hedge_mode_.store(hedge, std::memory_order_release); }
  bool hedge_mode() const { return hedge_mode_.load(std::memory_order_acquire); }

  std::string place(const trading::PlaceOrder& order);
  void cancel(std::string_view symbol, const std::vector<std::string>& order_ids);
  // "openOrders.cancelAll" for the symbol. The answer settles the receiver: done (also when
  // the exchange has no open order to cancel), the exchange's text, or kCancelAllUnanswered
  // when the connection ends first. None when the channel is down.
  using CancelAllAnswer = std::expected<void, std::string>;
  std::optional<OneshotReceiver<CancelAllAnswer>> cancel_all_answered(std::string_view symbol);
  // The same for a caller that does not wait: false (and an error event) when the channel is
  // down; a failure the exchange answers becomes an error event.
  bool cancel_all(std::string_view symbol);
  // One "order.cancel" with no bookkeeping (clean-ups and fallbacks); false when the channel
  // is down.
  bool send_cancel(std::string_view symbol, std::uint64_t order_id);
  // Sends the closing order now and the opening order only once the exchange has accepted
  // the closing one; a refused closing order stops the reversal and tells the user.
  void reverse(const trading::PlaceOrder& close, trading::PlaceOrder open);
  std::size_t reversals_waiting() const;

  ReplyEffect on_reply(const OrderReply& reply);
  ReplyEffect on_reply(const ::vantrell::exchanges::binance::records::WsResponse& reply) {
    return on_reply(order_reply_from(reply));
  }

  common::UnconfirmedOrders& orders() { return orders_; }

 private:
  OrderCommandSender current_sender() const;
  // The sender, noting each placement it puts on the connection until its answer comes.
  OrderCommandSender tracking_sender(std::string symbol);

  common::UnconfirmedOrders orders_;
  std::atomic<bool> hedge_mode_{false};
  mutable std::mutex mutex_;
  OrderCommandSender sender_;
  std::map<std::string, trading::PlaceOrder, std::less<>> reversals_;  // by closing request id
  struct Unanswered {
    std::string symbol;
    MonotonicInstant sent_at;
  };
  std::map<std::string, Unanswered, std::less<>> unanswered_;  // by placement id
  struct StatusQuery {
    std::string local_id;
    std::string symbol;
  };
  std::map<std::string, StatusQuery, std::less<>> status_queries_;  // by query id
  std::map<std::string, MonotonicInstant, std::less<>> cancels_sent_;  // by request id
  std::shared_ptr<const stream::StreamClock> clock_ = stream::system_stream_clock();
  struct CancelAllWait {
    std::string symbol;
    OneshotSender<CancelAllAnswer> answer;
  };
  std::map<std::string, CancelAllWait, std::less<>> cancel_alls_;  // by request id
};

// "Binance: the order channel closed before the exchange answered the cancel-all"
inline constexpr std::string_view kCancelAllUnanswered =
    "Binance: the order channel closed before the exchange answered the cancel-all";

// "Position reversal stopped: the closing order was not accepted"
inline constexpr std::string_view kReversalStopped =
    "Position reversal stopped: the closing order was not accepted";
// "Binance: the order got no answer and the exchange does not have it: it was not placed"
inline constexpr std::string_view kOrderNotPlaced =
    "Binance: the order got no answer and the exchange does not have it: it was not placed";

// "Binance: the cancel got no answer in time, the order stays shown until the exchange reports it"
inline constexpr std::string_view kCancelUnanswered =
    "Binance: the cancel got no answer in time, the order stays shown until the exchange "
    "reports it";

// "Position reversal stopped: the closing order got no answer"
inline constexpr std::string_view kReversalUnanswered =
    "Position reversal stopped: the closing order got no answer";

}  // namespace vantrell::core::exchanges::binance_api

#pragma once
// What the ticker streams publish and the steps every ticker connection shares.
//
// Per-symbol "Book tickers": the slot holds std::optional<BestOffer>, the latest best bid and
// ask of one symbol. A connection publishes its first book-ticker event with
// store_best_offer (which brings the stream Live) and later ones only while Live; a
// BestOfferPublisher does exactly that for one connection.
//
// Adapter-wide ticker streams: the slot holds std::optional<LiveTickers<Command>>, one
// connection carrying a changing set of symbols. install_live_tickers() is the step after a
// connect (a Stale stream re-subscribes its symbols on the new connection, an Empty or Live
// one starts afresh), publish_ticker_quote() the step per quote, and
// resync_book_ticker_symbols() how the adapter's other code changes the carried symbols.
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/async/channel.h"
#include "base/decimal/decimal.h"
#include "base/log/log.h"
#include "base/time/date_time.h"
#include "core/stream/control.h"

namespace vantrell::core::stream {

inline constexpr const char* kTickerDataLogTarget = "vantrell_core::exchanges::types::ticker_data";

struct BestOffer {
  std::string symbol;  // as the exchange sent it
  Decimal bid;
  Decimal ask;
  DateTime time;  // the event's time, else the time of arrival
};

struct TickerQuote {
  std::string symbol;  // the system's symbol text
  std::optional<Decimal> bid;
  std::optional<Decimal> ask;
};

using BestOfferSlot = std::optional<BestOffer>;

// Under the slot lock replaces the value and sets Live; after the unlock raises `updated` and
// then `status_changed`, each with a redraw request.
void store_best_offer(const StreamControl<BestOfferSlot>& control, BestOffer offer);

// Publishes the book-ticker events of one connection: the first one through store_best_offer
// whatever messages came before it, every later one only while the stream is Live (then
// `updated` and a redraw). Make one per connection.
class BestOfferPublisher {
 public:
  explicit BestOfferPublisher(StreamControl<BestOfferSlot> control)
      : control_(std::move(control)) {}
  // Answers whether the offer was published (false: dropped while not Live).
  bool publish(BestOffer offer);

 private:
  StreamControl<BestOfferSlot> control_;
  bool first_published_ = false;
};

// Builds the exchange's subscribe or unsubscribe command for symbols.
template <class Command>
using TickerCommandBuilder = std::function<Command(const std::vector<std::string>& symbols)>;

template <class Command = std::string>
struct LiveTickers {
  Sender<Command> commands;  // the current connection's command channel
  std::unordered_map<std::string, TickerQuote> quotes;
  std::set<std::string> symbols;  // carried now, or to be subscribed again on the next connection
  TickerCommandBuilder<Command> make_subscribe;
  TickerCommandBuilder<Command> make_unsubscribe;
};

template <class Command = std::string>
using LiveTickersSlot = std::optional<LiveTickers<Command>>;

// Brings `tickers` to the wanted symbols: unwanted ones are unsubscribed (one command),
// removed from `symbols` and `quotes` and logged as "Unsubscribed from book tickers"; wanted
// ones not yet carried are subscribed (one command), added and logged as "Subscribed to book
// tickers". A command that cannot be sent (the connection is gone) is dropped; the symbols
// are updated all the same and follow on the next connection. Call it with the slot locked.
template <class Command>
void resync_book_ticker_symbols(LiveTickers<Command>& tickers,
                                const std::vector<std::string>& wanted) {
  const std::set<std::string> want(wanted.begin(), wanted.end());
  std::vector<std::string> dropped;
  for (const auto& s : tickers.symbols) {
    if (!want.contains(s)) dropped.push_back(s);
  }
  if (!dropped.empty()) {
    if (tickers.make_unsubscribe) (void)tickers.commands.send(tickers.make_unsubscribe(dropped));
    for (const auto& s : dropped) {
      tickers.symbols.erase(s);
      tickers.quotes.erase(s);
    }
    VLOG_INFO(kTickerDataLogTarget, "Unsubscribed from book tickers", kv_debug("symbols", dropped));
  }
  std::vector<std::string> added;
  for (const auto& s : want) {
    if (!tickers.symbols.contains(s)) added.push_back(s);
  }
  if (!added.empty()) {
    if (tickers.make_subscribe) (void)tickers.commands.send(tickers.make_subscribe(added));
    tickers.symbols.insert(added.begin(), added.end());
    VLOG_INFO(kTickerDataLogTarget, "Subscribed to book tickers", kv_debug("symbols", added));
  }
}

// The step after an adapter-wide ticker connection is up. A Stale stream keeps its symbols:
// the new command channel replaces the old, `quotes` is emptied and the symbols are
// subscribed again on the new connection; then it turns Live. An Empty or Live stream gets
// fresh LiveTickers (no symbols) and turns Live. Then `updated` and `status_changed` are
// raised, each with a redraw request.
template <class Command>
void install_live_tickers(const StreamControl<LiveTickersSlot<Command>>& control,
                          Sender<Command> commands, TickerCommandBuilder<Command> make_subscribe,
                          TickerCommandBuilder<Command> make_unsubscribe) {
  {
    auto slot = control.slot->lock();
    if (slot.status() == StreamStatus::Stale && slot.value().has_value()) {
      LiveTickers<Command>& tickers = *slot.value();
      tickers.commands = std::move(commands);
      tickers.quotes.clear();
      const std::vector<std::string> carried(tickers.symbols.begin(), tickers.symbols.end());
      tickers.symbols.clear();
      resync_book_ticker_symbols(tickers, carried);
    } else {
      slot.value().reset();
      slot.value().emplace(LiveTickers<Command>{
          std::move(commands), {}, {}, std::move(make_subscribe), std::move(make_unsubscribe)});
    }
    slot.set_status(StreamStatus::Live);
  }
  control.raise_updated();
  control.raise_status_changed();
}

// Stores a quote under its symbol while the stream is Live (then `updated` and a redraw);
// answers false when it was dropped.
template <class Command>
bool publish_ticker_quote(const StreamControl<LiveTickersSlot<Command>>& control,
                          TickerQuote quote) {
  {
    auto slot = control.slot->lock();
    if (slot.status() != StreamStatus::Live || !slot.value()) return false;
    auto key = quote.symbol;
    slot.value()->quotes.insert_or_assign(std::move(key), std::move(quote));
  }
  control.raise_updated();
  return true;
}

// The adapter's change of the carried symbols: only while the stream is Live or Stale (a
// change while Empty is dropped); then `updated` and a redraw. Answers whether it applied.
template <class Command>
bool change_ticker_symbols(const StreamControl<LiveTickersSlot<Command>>& control,
                           const std::vector<std::string>& wanted) {
  {
    auto slot = control.slot->lock();
    const auto status = slot.status();
    if ((status != StreamStatus::Live && status != StreamStatus::Stale) || !slot.value()) {
      return false;
    }
    resync_book_ticker_symbols(*slot.value(), wanted);
  }
  control.raise_updated();
  return true;
}

}  // namespace vantrell::core::stream

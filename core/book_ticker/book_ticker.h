#pragma once
// Book-ticker subscriptions, shared by every exchange whose adapter keeps a best-bid/best-ask
// feed for the symbols of the account's positions. Generic over the exchange's command type:
// the stream supplies the two builders that turn a list of symbols into its subscribe and
// unsubscribe commands.
//
// Three parties share one BookTickerSlot (by reference counting), each holding its mutex while
// it works: the book-ticker stream task (connects, restores the subscriptions on a reconnect,
// writes the quotes it receives), the user-data stream (brings the subscriptions in line with
// the position symbols) and the GUI tick (`take_book_tickers`, which only ever tries the lock).
//
//   Idle          no connection so far (the initial state)
//   Connected     the subscriptions of the live connection
//   Disconnected  the subscriptions of the lost connection, restored by the next one
//
// Symbols are compared as exact text. One command per change of the wanted set, never one per
// symbol; a sync that changes nothing sends and logs nothing.
#include <algorithm>
#include <atomic>
#include <iterator>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <variant>
#include <vector>

#include "base/async/channel.h"
#include "base/async/redraw_signal.h"
#include "base/decimal/decimal.h"

namespace vantrell::core::book_ticker {

// One update of one instrument's best prices; a missing price means the update carried none.
struct BookTickerQuote {
  std::string symbol;
  std::optional<Decimal> bid;
  std::optional<Decimal> ask;

  friend bool operator==(const BookTickerQuote&, const BookTickerQuote&) = default;
};

using BookTickerQuotes = std::unordered_map<std::string, BookTickerQuote>;

template <class Command>
struct BookTickerSubscriptions {
  using Builder = Command (*)(std::vector<std::string>);

  Sender<Command> sender;    // to the stream task of the current connection
  BookTickerQuotes pending;  // the newest quote per symbol that nobody took yet
  std::unordered_set<std::string> subscribed;
  Builder make_subscribe = nullptr;
  Builder make_unsubscribe = nullptr;
};

struct BookTickerIdle {};
template <class Command>
struct BookTickerConnected {
  BookTickerSubscriptions<Command> subscriptions;
};
template <class Command>
struct BookTickerDisconnected {
  BookTickerSubscriptions<Command> subscriptions;
};

template <class Command>
struct BookTickerSlot {
  std::mutex mutex;
  std::variant<BookTickerIdle, BookTickerConnected<Command>, BookTickerDisconnected<Command>> state;
  // Outside the mutex: set by every writer after a change, cleared by `take_book_tickers`.
  std::atomic<bool> changed{false};
};

namespace detail {
void log_subscribed(const std::vector<std::string>& symbols);
void log_unsubscribed(const std::vector<std::string>& symbols);

template <class Command>
void send_dropping_errors(const Sender<Command>& sender, Command command) {
  (void)sender.send(std::move(command));  // a gone receiver drops the command
}

template <class Command>
BookTickerSubscriptions<Command>* subscriptions_of(BookTickerSlot<Command>& slot) {
  if (auto* c = std::get_if<BookTickerConnected<Command>>(&slot.state)) return &c->subscriptions;
  if (auto* d = std::get_if<BookTickerDisconnected<Command>>(&slot.state)) return &d->subscriptions;
  return nullptr;
}

template <class Command>
void signal(BookTickerSlot<Command>& slot) {
  slot.changed.store(true, std::memory_order_release);
  request_redraw();
}
}  // namespace detail

// Subscribes the symbols not subscribed yet, in one command; a new symbol listed twice stays
// twice in the command and the log line. The caller holds the slot's mutex and sets the
// changed flag.
template <class Command>
void subscribe_book_tickers(BookTickerSubscriptions<Command>& subs,
                            std::vector<std::string> symbols) {
  if (symbols.empty()) return;
  std::erase_if(symbols, [&](const std::string& s) { return subs.subscribed.contains(s); });
  if (symbols.empty()) return;
  detail::send_dropping_errors(subs.sender, subs.make_subscribe(symbols));
  detail::log_subscribed(symbols);
  for (auto& s : symbols) subs.subscribed.insert(std::move(s));
}

// Unsubscribes the symbols that are subscribed, in one command, and drops their pending
// quotes.
template <class Command>
void unsubscribe_book_tickers(BookTickerSubscriptions<Command>& subs,
                              std::vector<std::string> symbols) {
  std::erase_if(symbols, [&](const std::string& s) { return !subs.subscribed.contains(s); });
  if (symbols.empty()) return;
  detail::send_dropping_errors(subs.sender, subs.make_unsubscribe(symbols));
  detail::log_unsubscribed(symbols);
  for (const auto& s : symbols) subs.subscribed.erase(s);
  for (const auto& s : symbols) subs.pending.erase(s);
}

// Unsubscribes every subscribed symbol that is not wanted, then subscribes the wanted ones.
template <class Command>
void sync_book_tickers(BookTickerSubscriptions<Command>& subs, std::vector<std::string> wanted) {
  std::vector<std::string> unwanted;
  for (const auto& s : subs.subscribed) {
    if (std::find(wanted.begin(), wanted.end(), s) == wanted.end()) unwanted.push_back(s);
  }
  if (!unwanted.empty()) unsubscribe_book_tickers(subs, std::move(unwanted));
  subscribe_book_tickers(subs, std::move(wanted));
}

// ---- the stream task's side ---------------------------------------------------------------

// A connection is up. The subscriptions of an earlier connection (lost, or replaced without a
// disconnect being seen) are restored on the new channel in one subscribe command; a first
// connection starts with none. Pending quotes of the old connection are dropped.
template <class Command>
void book_ticker_connected(BookTickerSlot<Command>& slot, Sender<Command> sender,
                           typename BookTickerSubscriptions<Command>::Builder make_subscribe,
                           typename BookTickerSubscriptions<Command>::Builder make_unsubscribe) {
  {
    std::lock_guard lock(slot.mutex);
    BookTickerSubscriptions<Command> fresh;
    fresh.sender = std::move(sender);
    fresh.make_subscribe = make_subscribe;
    fresh.make_unsubscribe = make_unsubscribe;
    std::vector<std::string> restore;
    if (auto* old = detail::subscriptions_of(slot)) {
      restore.assign(std::make_move_iterator(old->subscribed.begin()),
                     std::make_move_iterator(old->subscribed.end()));
    }
    sync_book_tickers(fresh, std::move(restore));
    slot.state = BookTickerConnected<Command>{std::move(fresh)};
  }
  detail::signal(slot);
}

// A quote arrived: kept as the symbol's newest while connected, dropped otherwise. True when
// kept.
template <class Command>
bool book_ticker_quote(BookTickerSlot<Command>& slot, BookTickerQuote quote) {
  std::lock_guard lock(slot.mutex);
  auto* c = std::get_if<BookTickerConnected<Command>>(&slot.state);
  if (!c) return false;
  std::string key = quote.symbol;
  c->subscriptions.pending.insert_or_assign(std::move(key), std::move(quote));
  detail::signal(slot);
  return true;
}

// The connection ended: the subscriptions are kept for the next one.
template <class Command>
void book_ticker_disconnected(BookTickerSlot<Command>& slot) {
  {
    std::lock_guard lock(slot.mutex);
    auto* c = std::get_if<BookTickerConnected<Command>>(&slot.state);
    if (!c) return;
    slot.state = BookTickerDisconnected<Command>{std::move(c->subscriptions)};
  }
  detail::signal(slot);
}

// ---- the user-data stream's side ----------------------------------------------------------

// Brings the subscriptions in line with the symbols of the account's positions. While the
// feed has never connected the symbols are dropped (the first sync after it connects brings
// them); while it is disconnected the commands are dropped but the set changes, so the next
// connection subscribes exactly these symbols.
template <class Command>
void sync_position_symbols(BookTickerSlot<Command>& slot, std::vector<std::string> wanted) {
  std::lock_guard lock(slot.mutex);
  auto* subs = detail::subscriptions_of(slot);
  if (!subs) return;
  sync_book_tickers(*subs, std::move(wanted));
  detail::signal(slot);
}

// ---- the GUI's side ----------------------------------------------------------------------

// The quotes received since the last take, moved out. An empty map when nothing changed or
// the slot is busy (the flag stays set, so the next tick tries again); none when the feed is
// not connected.
template <class Command>
std::optional<BookTickerQuotes> take_book_tickers(BookTickerSlot<Command>& slot) {
  if (!slot.changed.load(std::memory_order_acquire)) return BookTickerQuotes{};
  std::unique_lock lock(slot.mutex, std::try_to_lock);
  if (!lock.owns_lock()) return BookTickerQuotes{};
  if (!slot.changed.exchange(false, std::memory_order_acq_rel)) return BookTickerQuotes{};
  auto* c = std::get_if<BookTickerConnected<Command>>(&slot.state);
  if (!c) return std::nullopt;
  return std::exchange(c->subscriptions.pending, {});
}

}  // namespace vantrell::core::book_ticker

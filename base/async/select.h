#pragma once
// Running awaitables side by side inside one task: select (first to finish wins, the other
// is cancelled), join_all (all of them; the first failure cancels the rest) and timeout.
// Every branch runs on the calling task's strand, and an abort of the task reaches every
// branch's waits.
//
// Coroutine-facing header (Asio's parallel group): include it where these are used.
//
// Note for GCC 12: inside a full-expression that contains co_await, never aggregate-initialise
// an object with a destructor (a braced record, a lambda capturing by copy): GCC 12 builds its
// members apart from the object and destroys them twice. Name every argument and awaitable
// first and hand it over with std::move, as below.
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/deferred.hpp>
#include <boost/asio/experimental/parallel_group.hpp>
#include <boost/asio/this_coro.hpp>
#include <chrono>
#include <cstddef>
#include <expected>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <variant>
#include <vector>

#include "base/async/async.h"

namespace vantrell {

namespace detail {

// Every branch completes with a default-constructible value, as co_spawn requires.
template <typename T>
Awaitable<std::optional<TaskValue<T>>> as_branch(Awaitable<T> a) {
  if constexpr (std::is_void_v<T>) {
    co_await std::move(a);
    co_return std::optional<std::monostate>(std::in_place);
  } else {
    co_return std::optional<T>(co_await std::move(a));
  }
}

template <typename Tuple, std::size_t... I>
auto join_all_results(Tuple& results, std::index_sequence<I...>) {
  // `results` is (order, e0, r0, e1, r1, ...): rethrow the first failure in completion order.
  auto& order = std::get<0>(results);
  std::exception_ptr errors[] = {std::get<1 + 2 * I>(results)...};
  for (std::size_t index : order) {
    if (errors[index]) std::rethrow_exception(errors[index]);
  }
  return std::make_tuple(std::move(*std::get<2 + 2 * I>(results))...);
}

}  // namespace detail

// Which branch of select() finished first: index 0 for `a`, 1 for `b`; void gives
// std::monostate.
template <typename A, typename B>
using SelectResult = std::variant<detail::TaskValue<A>, detail::TaskValue<B>>;

// Runs `a` and `b` together. The first to finish wins: the other is cancelled and has
// unwound before select returns. An exception from the winner is rethrown.
template <typename A, typename B>
Awaitable<SelectResult<A, B>> select(Awaitable<A> a, Awaitable<B> b) {
  namespace asio = boost::asio;
  asio::any_io_executor ex = co_await asio::this_coro::executor;
  auto group = asio::experimental::make_parallel_group(
      asio::co_spawn(ex, detail::as_branch(std::move(a)), asio::deferred),
      asio::co_spawn(ex, detail::as_branch(std::move(b)), asio::deferred));
  auto [order, error_a, value_a, error_b, value_b] =
      co_await std::move(group).async_wait(asio::experimental::wait_for_one(), asio::deferred);
  if (order[0] == 0) {
    if (error_a) std::rethrow_exception(error_a);
    co_return SelectResult<A, B>(std::in_place_index<0>, std::move(*value_a));
  }
  if (error_b) std::rethrow_exception(error_b);
  co_return SelectResult<A, B>(std::in_place_index<1>, std::move(*value_b));
}

// Runs every awaitable together and gives their values in argument order (void gives
// std::monostate). The first exception cancels the others and is rethrown once all
// have unwound.
template <typename... Ts>
Awaitable<std::tuple<detail::TaskValue<Ts>...>> join_all(Awaitable<Ts>... as) {
  namespace asio = boost::asio;
  asio::any_io_executor ex = co_await asio::this_coro::executor;
  auto group = asio::experimental::make_parallel_group(
      asio::co_spawn(ex, detail::as_branch(std::move(as)), asio::deferred)...);
  auto results = co_await std::move(group).async_wait(asio::experimental::wait_for_one_error(),
                                                      asio::deferred);
  co_return detail::join_all_results(results, std::index_sequence_for<Ts...>{});
}

// The same for a list of awaitables of one type.
template <typename T>
Awaitable<std::vector<detail::TaskValue<T>>> join_all(std::vector<Awaitable<T>> as) {
  namespace asio = boost::asio;
  if (as.empty()) co_return std::vector<detail::TaskValue<T>>{};
  asio::any_io_executor ex = co_await asio::this_coro::executor;
  using Op = decltype(asio::co_spawn(ex, detail::as_branch(std::move(as.front())), asio::deferred));
  std::vector<Op> ops;
  ops.reserve(as.size());
  for (auto& a : as)
    ops.push_back(asio::co_spawn(ex, detail::as_branch(std::move(a)), asio::deferred));
  auto group = asio::experimental::make_parallel_group(std::move(ops));
  auto [order, errors, values] = co_await std::move(group).async_wait(
      asio::experimental::wait_for_one_error(), asio::deferred);
  for (std::size_t index : order) {
    if (errors[index]) std::rethrow_exception(errors[index]);
  }
  std::vector<detail::TaskValue<T>> out;
  out.reserve(values.size());
  for (auto& value : values) out.push_back(std::move(*value));
  co_return out;
}

// `a` did not finish within the time allowed.
struct TimedOut {
  std::string to_string() const { return "timed out"; }
};

// Runs `a` with a deadline: its value, or TimedOut once `duration` has passed (`a` is then
// cancelled and has unwound).
template <typename T>
Awaitable<std::expected<T, TimedOut>> timeout(Awaitable<T> a,
                                              std::chrono::steady_clock::duration duration) {
  Awaitable<void> deadline = sleep(duration);
  auto racing = select(std::move(a), std::move(deadline));
  auto result = co_await std::move(racing);
  if (result.index() == 1) co_return std::unexpected(TimedOut{});
  if constexpr (std::is_void_v<T>) {
    co_return std::expected<void, TimedOut>{};
  } else {
    co_return std::move(std::get<0>(result));
  }
}

}  // namespace vantrell

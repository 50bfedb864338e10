#include "core/stream/span_task.h"

#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/execution.hpp>
#include <boost/asio/prefer.hpp>
#include <boost/asio/query.hpp>
#include <boost/asio/require.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/use_awaitable.hpp>

namespace vantrell::core::stream {

namespace asio = boost::asio;

namespace {

// An executor adapter: runs every function submitted to the wrapped executor with the span
// entered. Properties (blocking, outstanding work, relationship, context) are the wrapped
// executor's; require/prefer keep the adapter around the result.
class SpanExecutor {
 public:
  SpanExecutor(asio::any_io_executor inner, Span span)
      : inner_(std::move(inner)), span_(std::move(span)) {}

  template <class F>
  void execute(F&& f) const {
    inner_.execute([span = span_, f = std::forward<F>(f)]() mutable {
      auto entered = span.enter();
      std::move(f)();
    });
  }

  template <class P>
  requires asio::can_query<const asio::any_io_executor&, const P&>::value decltype(auto) query(
      const P& property) const {
    return asio::query(inner_, property);
  }

  template <class P>
  requires asio::can_require<const asio::any_io_executor&, const P&>::value SpanExecutor
  require(const P& property)
  const { return SpanExecutor(asio::require(inner_, property), span_); }

  template <class P>
  requires asio::can_prefer<const asio::any_io_executor&, const P&>::value SpanExecutor
  prefer(const P& property)
  const { return SpanExecutor(asio::prefer(inner_, property), span_); }

  friend bool operator==(const SpanExecutor& a, const SpanExecutor& b) noexcept {
    return a.inner_ == b.inner_ && a.span_.data() == b.span_.data();
  }
  friend bool operator!=(const SpanExecutor& a, const SpanExecutor& b) noexcept {
    return !(a == b);
  }

 private:
  asio::any_io_executor inner_;
  Span span_;
};

static_assert(asio::execution::is_executor<SpanExecutor>::value);

}  // namespace

Awaitable<void> in_span(Span span, Awaitable<void> body) {
  if (span.is_disabled()) {
    co_await std::move(body);
    co_return;
  }
  // Named locals: GCC 12 may destroy temporaries of a co_await full-expression twice.
  asio::any_io_executor strand = co_await asio::this_coro::executor;
  asio::any_io_executor wrapped = SpanExecutor(std::move(strand), std::move(span));
  co_await asio::co_spawn(wrapped, std::move(body), asio::use_awaitable);
}

}  // namespace vantrell::core::stream

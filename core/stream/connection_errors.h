#pragma once
// Errors every connection function may end with, and the idle deadline that every stream
// keeps: a connection that receives nothing for its idle limit (the exchange's own, else a
// few times its ping interval) fails with IdleTimeout, so the runner marks the stream Stale
// and reconnects; the book shows stale until the next connection is in sync again. A refused
// subscription or login ends the connection with an error too: a stream never sits on a
// healthy-looking connection that carries no data.
#include <boost/describe/class.hpp>

#include <string>

#include "core/stream/retry_policy.h"

namespace vantrell::core::stream {

struct ConnectionClosed {
  std::string to_string() const { return "Connection closed"; }
};
BOOST_DESCRIBE_STRUCT(ConnectionClosed, (), ())

struct IdleTimeout {
  Duration idle{};
  std::string to_string() const { return "WS idle timeout"; }
};
BOOST_DESCRIBE_STRUCT(IdleTimeout, (), (idle))

struct SubscriptionRefused {
  std::string reason;
  std::string to_string() const { return "Subscription refused: " + reason; }
};
BOOST_DESCRIBE_STRUCT(SubscriptionRefused, (), (reason))

struct LoginRefused {
  std::string reason;
  std::string to_string() const { return "Login refused: " + reason; }
};
BOOST_DESCRIBE_STRUCT(LoginRefused, (), (reason))

// The idle limit of an exchange that gives none: a few ping intervals.
constexpr Duration idle_limit_from_ping(Duration ping_interval, int intervals = 3) {
  return ping_interval * intervals;
}

}  // namespace vantrell::core::stream

#pragma once
// The screener service's messages and signals, read from the JSON text of one stream message
// (WebSocket message, Server-Sent Event) or of one polling reply. The system only reads them.
//
//   {"type": "snapshot", "data": [Signal, ...]}      {"type": "ping", ...anything}
//   {"type": "signal", "data": {"id": "s1", "source": "...", "ts": "2026-01-01T12:00:00Z",
//     "symbol": "BTCUSDT", "kind": {"type": "density", "exchange": "binance", ...}}}
//
// A tagged object names its case by "type" anywhere among its keys, or comes as an array
// whose first element is the tag and whose further elements are the fields in declared order.
// A signal kind with a tag the system does not know (a later kind) reads as `Unknown`; a
// message with an unknown tag fails. Any error fails the whole message.
#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/decimal/decimal.h"
#include "base/serde/codec.h"
#include "base/serde/codecs/date_time.h"
#include "base/serde/codecs/decimal.h"
#include "base/serde/error.h"
#include "base/serde/record.h"
#include "base/time/date_time.h"
#include "core/screener/records/vocabulary.h"

namespace vantrell::core::screener::records {

// The variants of a signal's kind, with what the service measured.
namespace signal_kind {

struct Activity {
  std::vector<ActivityTag> tags;
  Decimal spread_pct;
  Decimal trades_per_min;
  Decimal volume_per_min_usd;
  Decimal liquidity_up_10pct_usd;
  Decimal liquidity_down_10pct_usd;
  Decimal theoretical_pnl_per_min_usd;
  std::optional<std::uint32_t> token_age_days;
  std::vector<Decimal> print_gaps;
  friend bool operator==(const Activity&, const Activity&) = default;
};
BOOST_DESCRIBE_STRUCT(Activity, (),
                      (tags, spread_pct, trades_per_min, volume_per_min_usd, liquidity_up_10pct_usd,
                       liquidity_down_10pct_usd, theoretical_pnl_per_min_usd, token_age_days,
                       print_gaps))
inline void serde_record(serde::RecordBuilder<Activity>& r) {
  r.name("variant SignalKind::Activity");
  r.field(&Activity::tags).defaulted();
  r.field(&Activity::print_gaps).defaulted();
}

struct Density {
  std::string exchange;  // as the service names it
  Market market = Market::Spot;
  Side side = Side::Bid;
  Decimal price;
  Decimal initial_qty;
  Decimal current_qty;
  Decimal initial_notional_usd;
  Decimal current_notional_usd;
  Decimal eaten_pct;
  Decimal distance_pct;
  std::uint32_t touch_count = 0;
  std::uint64_t lifetime_secs = 0;
  DensityStatus status = DensityStatus::Alive;
  DensityEventKind event_kind = DensityEventKind::New;
  std::optional<std::uint64_t> previous_lifetime_secs;
  std::optional<Decimal> trade_qty;
  std::optional<Decimal> avg_notional_usd;
  friend bool operator==(const Density&, const Density&) = default;
};
BOOST_DESCRIBE_STRUCT(Density, (),
                      (exchange, market, side, price, initial_qty, current_qty,
                       initial_notional_usd, current_notional_usd, eaten_pct, distance_pct,
                       touch_count, lifetime_secs, status, event_kind, previous_lifetime_secs,
                       trade_qty, avg_notional_usd))
inline void serde_record(serde::RecordBuilder<Density>& r) {
  r.name("variant SignalKind::Density");
}

struct IdenticalPrints {
  std::string exchange;
  Market market = Market::Spot;
  std::string side;  // as the service writes it
  Decimal volume_usd;
  std::uint32_t batches = 0;
  std::uint32_t prints_per_batch = 0;
  friend bool operator==(const IdenticalPrints&, const IdenticalPrints&) = default;
};
BOOST_DESCRIBE_STRUCT(IdenticalPrints, (),
                      (exchange, market, side, volume_usd, batches, prints_per_batch))
inline void serde_record(serde::RecordBuilder<IdenticalPrints>& r) {
  r.name("variant SignalKind::IdenticalPrints");
}

// A kind this system does not know; it carries nothing.
struct Unknown {
  friend bool operator==(const Unknown&, const Unknown&) = default;
};

}  // namespace signal_kind

// How a tagged object reads: its name for errors, its tags in case order, and the case that
// tags it does not know select (none: an unknown tag fails).
struct TaggedCase {
  std::string_view tag;
  const serde::TypeDesc* (*desc)();  // null: a case without fields
};
struct TaggedForm {
  std::string_view name;  // "SignalKind"
  std::span<const TaggedCase> cases;
  std::optional<std::size_t> fallback;
  bool index_tags =
      false;  // an unsigned integer tag selects by index (at or past the end: fallback)
};

serde::Status read_tagged(const TaggedForm& form, serde::Deserializer& de,
                          const serde::Token& first, void* (*emplace)(void* out, std::size_t index),
                          void* out);
void write_tagged(const TaggedForm& form, serde::Serializer& s, std::size_t index,
                  const void* fields);

// The codec of a std::variant-based tagged type V with the form V::form().
template <class V>
class TaggedCodec final : public serde::TypedCodec<V> {
 public:
  serde::Status read_typed(serde::Deserializer& de, const serde::Token& first,
                           V& out) const override {
    return read_tagged(V::form(), de, first, &emplace, &out);
  }
  void write_typed(serde::Serializer& s, const V& v) const override {
    std::visit([&](const auto& alt) { write_tagged(V::form(), s, v.index(), &alt); },
               static_cast<const typename V::variant&>(v));
  }

 private:
  template <std::size_t... I>
  static void* emplace_at(V& v, std::size_t index, std::index_sequence<I...>) {
    void* p = nullptr;
    ((index == I ? (p = &v.template emplace<I>(), true) : false) || ...);
    return p;
  }
  static void* emplace(void* out, std::size_t index) {
    return emplace_at(*static_cast<V*>(out), index,
                      std::make_index_sequence<std::variant_size_v<typename V::variant>>{});
  }
};

template <class T>
const serde::TypeDesc* desc_of() {
  return &serde::type_desc<T>();
}

struct SignalKind : std::variant<signal_kind::Activity, signal_kind::Density,
                                 signal_kind::IdenticalPrints, signal_kind::Unknown> {
  using variant::variant;
  static const TaggedForm& form();
  friend bool operator==(const SignalKind& a, const SignalKind& b) {
    return static_cast<const variant&>(a) == static_cast<const variant&>(b);
  }
};
const serde::Codec& serde_codec(const SignalKind*);

struct Signal {
  std::string id;
  std::string source;
  DateTime ts;
  std::string symbol;
  std::vector<std::string> exchanges_spot;  // as the service names them
  std::vector<std::string> exchanges_futures;
  std::optional<std::string> link;
  std::optional<DateTime> expires_at;
  SignalKind kind;
  friend bool operator==(const Signal&, const Signal&) = default;
};
BOOST_DESCRIBE_STRUCT(Signal, (),
                      (id, source, ts, symbol, exchanges_spot, exchanges_futures, link, expires_at,
                       kind))
inline void serde_record(serde::RecordBuilder<Signal>& r) {
  r.name("Signal");
  r.field(&Signal::exchanges_spot).defaulted();
  r.field(&Signal::exchanges_futures).defaulted();
}

// The cases of one stream message.
namespace server_message {

struct Snapshot {
  std::vector<Signal> data;
  friend bool operator==(const Snapshot&, const Snapshot&) = default;
};
BOOST_DESCRIBE_STRUCT(Snapshot, (), (data))
inline void serde_record(serde::RecordBuilder<Snapshot>& r) {
  r.name("variant ServerMessage::Snapshot");
}

struct SnapshotChunk {
  std::vector<Signal> data;
  friend bool operator==(const SnapshotChunk&, const SnapshotChunk&) = default;
};
BOOST_DESCRIBE_STRUCT(SnapshotChunk, (), (data))
inline void serde_record(serde::RecordBuilder<SnapshotChunk>& r) {
  r.name("variant ServerMessage::SnapshotChunk");
}

struct SignalMessage {
  Signal data;
  friend bool operator==(const SignalMessage&, const SignalMessage&) = default;
};
BOOST_DESCRIBE_STRUCT(SignalMessage, (), (data))
inline void serde_record(serde::RecordBuilder<SignalMessage>& r) {
  r.name("variant ServerMessage::Signal");
}

struct Ping {
  friend bool operator==(const Ping&, const Ping&) = default;
};

}  // namespace server_message

struct ServerMessage : std::variant<server_message::Snapshot, server_message::SnapshotChunk,
                                    server_message::SignalMessage, server_message::Ping> {
  using variant::variant;
  static const TaggedForm& form();
  friend bool operator==(const ServerMessage& a, const ServerMessage& b) {
    return static_cast<const variant&>(a) == static_cast<const variant&>(b);
  }
};
const serde::Codec& serde_codec(const ServerMessage*);

// The cases of one polling reply.
namespace poll_response {

struct Snapshot {
  std::uint64_t cursor = 0;
  std::vector<Signal> data;
  friend bool operator==(const Snapshot&, const Snapshot&) = default;
};
BOOST_DESCRIBE_STRUCT(Snapshot, (), (cursor, data))
inline void serde_record(serde::RecordBuilder<Snapshot>& r) {
  r.name("variant PollResponse::Snapshot");
}

struct SnapshotPage {
  std::uint64_t cursor = 0;
  std::vector<Signal> data;
  bool more = false;
  std::optional<std::string> last_id;
  friend bool operator==(const SnapshotPage&, const SnapshotPage&) = default;
};
BOOST_DESCRIBE_STRUCT(SnapshotPage, (), (cursor, data, more, last_id))
inline void serde_record(serde::RecordBuilder<SnapshotPage>& r) {
  r.name("variant PollResponse::SnapshotPage");
}

struct Delta {
  std::uint64_t cursor = 0;
  std::vector<Signal> data;
  friend bool operator==(const Delta&, const Delta&) = default;
};
BOOST_DESCRIBE_STRUCT(Delta, (), (cursor, data))
inline void serde_record(serde::RecordBuilder<Delta>& r) {
  r.name("variant PollResponse::Delta");
}

}  // namespace poll_response

struct PollResponse
    : std::variant<poll_response::Snapshot, poll_response::SnapshotPage, poll_response::Delta> {
  using variant::variant;
  static const TaggedForm& form();
  friend bool operator==(const PollResponse& a, const PollResponse& b) {
    return static_cast<const variant&>(a) == static_cast<const variant&>(b);
  }
};
const serde::Codec& serde_codec(const PollResponse*);

// One stream message from its JSON text; no state is kept between calls.
std::expected<ServerMessage, SerdeError> read_server_message(std::string_view json);
// One polling reply from its JSON text.
std::expected<PollResponse, SerdeError> read_poll_response(std::string_view json);

}  // namespace vantrell::core::screener::records

#pragma once
// The cloud status poll's reply: document statuses with their ownership and run state, and
// the event log.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "base/crypto/uuid.h"
#include "base/serde/codecs/date_time.h"
#include "base/serde/codecs/uuid.h"
#include "base/serde/record.h"
#include "base/time/date_time.h"

namespace vantrell::core::records {

enum class RunState { Stopped, Starting, Running, Failed };
BOOST_DESCRIBE_ENUM(RunState, Stopped, Starting, Running, Failed)
inline void serde_record(serde::EnumBuilder<RunState>& e) {
  e.name("RunState").rename_all(serde::RenameRule::Lower);
}

enum class DocSide { Buy, Sell };
BOOST_DESCRIBE_ENUM(DocSide, Buy, Sell)
inline void serde_record(serde::EnumBuilder<DocSide>& e) {
  e.name("DocSide").rename_all(serde::RenameRule::Lower);
}

// A kind the service adds later reads as Other.
enum class CloudEventKind {
  Started,
  Stopped,
  OrderPlaced,
  OrderFailed,
  FinishTriggered,
  SecretsMissing,
  ExchangeError,
  ConfigUpdated,
  Info,
  Warning,
  Other,
};
BOOST_DESCRIBE_ENUM(CloudEventKind, Started, Stopped, OrderPlaced, OrderFailed, FinishTriggered,
                    SecretsMissing, ExchangeError, ConfigUpdated, Info, Warning, Other)
inline void serde_record(serde::EnumBuilder<CloudEventKind>& e) {
  e.name("CloudEventKind").rename_all(serde::RenameRule::Snake).catch_all(CloudEventKind::Other);
}

// Ownership: {"owner": "terminal"} or {"owner": "cloud", "run": <RunState>}.
struct TerminalOwned {
  friend bool operator==(const TerminalOwned&, const TerminalOwned&) = default;
};
BOOST_DESCRIBE_STRUCT(TerminalOwned, (), ())
inline void serde_record(serde::RecordBuilder<TerminalOwned>& r) {
  r.name("Terminal").shape(serde::Shape::Unit);
}

struct CloudRun {
  RunState run = RunState::Stopped;
  friend bool operator==(const CloudRun&, const CloudRun&) = default;
};
BOOST_DESCRIBE_STRUCT(CloudRun, (), (run))
inline void serde_record(serde::RecordBuilder<CloudRun>& r) {
  r.name("CloudRun").shape(serde::Shape::Newtype);
}

struct Ownership : std::variant<TerminalOwned, CloudRun> {
  using variant::variant;
};
inline void serde_record(serde::VariantBuilder<Ownership>& v) {
  v.name("Ownership").adjacent("owner", "run").rename(0, "terminal").rename(1, "cloud");
}

struct EventDto {
  std::int64_t id = 0;
  Uuid doc_id;
  DateTime ts;
  CloudEventKind kind = CloudEventKind::Other;
  std::optional<std::string> exchange;
  std::optional<std::string> symbol;
  std::string detail;
  friend bool operator==(const EventDto&, const EventDto&) = default;
};
BOOST_DESCRIBE_STRUCT(EventDto, (), (id, doc_id, ts, kind, exchange, symbol, detail))
inline void serde_record(serde::RecordBuilder<EventDto>& r) {
  r.name("EventDto");
  r.field(&EventDto::detail).defaulted();
}

struct CloudDocStatus {
  Uuid doc_id;
  std::uint64_t rev = 0;
  Ownership ownership;
  std::optional<DocSide> side;
  std::map<std::string, std::int64_t> next_fire;
  std::optional<std::int64_t> t_next_fire;
  std::optional<EventDto> last_event;
  DateTime updated_at;
  friend bool operator==(const CloudDocStatus&, const CloudDocStatus&) = default;
};
BOOST_DESCRIBE_STRUCT(CloudDocStatus, (),
                      (doc_id, rev, ownership, side, next_fire, t_next_fire, last_event,
                       updated_at))
inline void serde_record(serde::RecordBuilder<CloudDocStatus>& r) {
  r.name("CloudDocStatus");
  r.field(&CloudDocStatus::side).defaulted();
}

struct StatusResponse {
  std::int64_t cursor = 0;
  bool full = false;
  std::vector<CloudDocStatus> statuses;
  std::vector<EventDto> events;
  friend bool operator==(const StatusResponse&, const StatusResponse&) = default;
};
BOOST_DESCRIBE_STRUCT(StatusResponse, (), (cursor, full, statuses, events))
inline void serde_record(serde::RecordBuilder<StatusResponse>& r) {
  r.name("StatusResponse");
  r.field(&StatusResponse::full).defaulted();
}

}  // namespace vantrell::core::records

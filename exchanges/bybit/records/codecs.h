#pragma once
// Value rules of Bybit's records that the common codecs do not cover.
//
// MillisText: a required instant given as integer text of milliseconds since the Unix epoch
// ("1700000000000"); any other JSON type is a wrong type, text that is no integer fails with
// "Expected string with numeric milliseconds", a count outside the date range with "Invalid
// timestamp (milliseconds)". OptionalMillisText: the same, the empty text giving none.
// UnixMillis: the public stream's instants, JSON integers of milliseconds.
// OptionalSide: "" gives none, else "Buy" or "Sell". NonEmptyText: "" gives none.
#include <cstdint>
#include <optional>
#include <string_view>
#include <string>

#include <boost/describe/enum.hpp>

#include "base/serde/codec.h"
#include "base/serde/record.h"
#include "base/time/date_time.h"
#include "exchanges/exchange-core/records/time_codecs.h"

namespace vantrell::exchanges::bybit::records {

enum class Side : std::uint8_t { Buy, Sell };
BOOST_DESCRIBE_ENUM(Side, Buy, Sell)
inline void serde_record(serde::EnumBuilder<Side>& e) { e.name("Side"); }

class MillisText final : public serde::TypedCodec<DateTime> {
 public:
  serde::Status read_typed(serde::Deserializer& de, const serde::Token& t,
                           DateTime& out) const override;
  void write_typed(serde::Serializer& s, const DateTime& v) const override;
};

class OptionalMillisText final : public serde::TypedCodec<std::optional<DateTime>> {
 public:
  serde::Status read_typed(serde::Deserializer& de, const serde::Token& t,
                           std::optional<DateTime>& out) const override;
  void write_typed(serde::Serializer& s, const std::optional<DateTime>& v) const override;
};

using UnixMillis = ::vantrell::exchange_core::UnixMillis;

class OptionalSide final : public serde::TypedCodec<std::optional<Side>> {
 public:
  serde::Status read_typed(serde::Deserializer& de, const serde::Token& t,
                           std::optional<Side>& out) const override;
  void write_typed(serde::Serializer& s, const std::optional<Side>& v) const override;
};

class NonEmptyText final : public serde::TypedCodec<std::optional<std::string>> {
 public:
  serde::Status read_typed(serde::Deserializer& de, const serde::Token& t,
                           std::optional<std::string>& out) const override;
  void write_typed(serde::Serializer& s, const std::optional<std::string>& v) const override;
  bool is_empty_typed(const std::optional<std::string>& v) const override { return !v; }
};

// The millisecond text rule as a function (also used by the simulator-facing tests).
std::optional<DateTime> millis_from_text(std::string_view text, std::string* error);

}  // namespace vantrell::exchanges::bybit::records

#pragma once
// The error of a server-time sync.
//
//   NoSuccessfulMeasurements  "No successful time measurements obtained"
//   ProviderError             "Time provider error: {}"  the time source's error (its cause)
//   TimeConversion            "Time conversion error"
#include <boost/describe/class.hpp>

#include <string>

#include "base/error/error.h"

namespace vantrell::exchange_core {

namespace time_sync_error {

struct NoSuccessfulMeasurements {
  std::string to_string() const { return "No successful time measurements obtained"; }
};
BOOST_DESCRIBE_STRUCT(NoSuccessfulMeasurements, (), ())

struct ProviderError {
  ErrorBox error;
  static constexpr bool debug_as_tuple = true;
  std::string to_string() const { return "Time provider error: " + error.to_string(); }
  // The boxed error itself, so the chain repeats its text once and goes on with its causes.
  ErrorRef source() const { return ErrorRef(error); }
};
BOOST_DESCRIBE_STRUCT(ProviderError, (), (error))

struct TimeConversion {
  std::string to_string() const { return "Time conversion error"; }
};
BOOST_DESCRIBE_STRUCT(TimeConversion, (), ())

}  // namespace time_sync_error

struct TimeSyncError : ErrorEnum<time_sync_error::NoSuccessfulMeasurements,
                                 time_sync_error::ProviderError, time_sync_error::TimeConversion> {
  using ErrorEnum::ErrorEnum;
  using NoSuccessfulMeasurements = time_sync_error::NoSuccessfulMeasurements;
  using ProviderError = time_sync_error::ProviderError;
  using TimeConversion = time_sync_error::TimeConversion;
};

// The text of the error followed by the texts of its causes, joined by ": " (the `error`
// field of the time sync's warnings).
inline std::string time_sync_error_display(const TimeSyncError& e) {
  return error_chain_text(e);
}

}  // namespace vantrell::exchange_core

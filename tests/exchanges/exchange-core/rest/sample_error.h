#pragma once
// A connector's error as every connector builds one from the shared cases, for the tests of
// what exchange-core hands back to a connector.
#include "exchanges/exchange-core/errors/connector_cases.h"

namespace vantrell::exchange_core::test_rest {

struct SampleError : ErrorEnum<cases::HttpClient, cases::InvalidHeader, cases::Json, cases::Url,
                               cases::WsConnection, cases::TimeSync> {
  using ErrorEnum::ErrorEnum;
};

}  // namespace vantrell::exchange_core::test_rest

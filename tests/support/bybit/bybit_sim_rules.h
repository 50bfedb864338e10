#pragma once
// What Bybit's v5 REST refuses, from its public documentation: required parameters, page
// sizes past their limits, history windows past seven days, values outside their lists.
// Bybit answers these with HTTP 200 and retCode 10001.
#include <vector>

#include "tests/support/exchange_rules.h"
#include "tests/support/http_server.h"

namespace vantrell::test {

std::vector<ExchangeRule> bybit_rest_rules();
// The parameters of a request: its query, or the top-level members of its JSON body.
RuleRequest bybit_rule_request(const RecordedRequest& request);

}  // namespace vantrell::test

#include <gtest/gtest.h>

#include <string>

#include "base/debug/debug.h"
#include "core/storage/params/params.h"

namespace vantrell::core::storage::params {
namespace {

TEST(BuildParams, BuiltInTextHoldsOnlyThePhemexPrefix) {
  const Params p = load_build_params();
  ASSERT_EQ(p.exchanges.size(), 1u);
  const auto& phemex = p.exchanges.at(ExchangeName::Phemex);
  EXPECT_EQ(phemex.order_prefix, std::optional<std::string>("quembilorn_"));
  EXPECT_EQ(phemex.broker_api, std::nullopt);
}

TEST(BuildParams, AbsentAndNullValuesReadAsNone) {
  struct Case {
    const char* yaml;
    std::size_t entries;
  };
  const Case cases[] = {
      {"other: 1\n", 0},
      {"exchanges:\n", 0},
      {"exchanges: ~\n", 0},
      {"exchanges: {}\n", 0},
      {"exchanges:\n  Binance:\n    order_prefix: null\n    broker_api: ~\n", 1},
      {"exchanges:\n  Binance: {}\n", 1},
      {"exchanges:\n  Binance:\n    broker_api:\n    unknown: [1, 2]\n", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.yaml);
    auto p = parse_build_params(c.yaml);
    ASSERT_TRUE(p) << p.error().to_string();
    EXPECT_EQ(p->exchanges.size(), c.entries);
    for (const auto& [name, entry] : p->exchanges) {
      EXPECT_EQ(entry.order_prefix, std::nullopt);
      EXPECT_EQ(entry.broker_api, std::nullopt);
    }
  }
}

TEST(BuildParams, BrokerKeysAndRepeatedMapKeys) {
  auto p = parse_build_params(
      "exchanges:\n"
      "  Okx:\n    order_prefix: first\n"
      "  Okx:\n    order_prefix: later\n"
      "    broker_api:\n      key: k\n      secret: s\n");
  ASSERT_TRUE(p) << p.error().to_string();
  const auto& okx = p->exchanges.at(ExchangeName::Okx);
  EXPECT_EQ(okx.order_prefix, std::optional<std::string>("later"));
  EXPECT_EQ(okx.broker_api, (std::optional<ApiKeys>(ApiKeys{"k", "s"})));
}

TEST(BuildParams, MalformedTextsFail) {
  const char* cases[] = {
      "exchanges:\n  Phemex:\n    broker_api:\n      key: k\n",             // no secret
      "exchanges:\n  Phemex:\n    broker_api:\n      secret: s\n",          // no key
      "exchanges:\n  phemex:\n    order_prefix: x\n",                       // letter case
      "exchanges:\n  Nowhere: {}\n",                                        // not an exchange
      "exchanges:\n  Phemex:\n    order_prefix: a\n    order_prefix: b\n",  // field twice
      "exchanges:\n  Phemex:\n    order_prefix: [1]\n",                     // wrong type
      "exchanges: [Phemex]\n",                                              // not a mapping
      "- exchanges\n",                                                      // root not a mapping
      "exchanges: {\n",                                                     // malformed YAML
      "",                                                                   // no document
      "# only a comment\n",                                                 // no document
      "exchanges: {}\n---\nexchanges: {}\n",                                // two documents
  };
  for (const char* yaml : cases) {
    EXPECT_FALSE(parse_build_params(yaml)) << yaml;
  }
}

TEST(BuildParamsDeathTest, AFailedParseStopsTheProgram) {
  EXPECT_DEATH(load_build_params_from("exchanges:\n  Phemex:\n    broker_api:\n      key: k\n"),
               "Load app build failed.*missing field `secret`");
}

TEST(BuildParams, DebugFormHidesTheSecret) {
  const ApiKeys keys{"public-key", "very-secret-value"};
  const std::string text = debug_text(keys);
  EXPECT_NE(text.find("public-key"), std::string::npos);
  EXPECT_EQ(text.find("very-secret-value"), std::string::npos);
  EXPECT_NE(text.find("<redacted>"), std::string::npos);

  ExchangeParamsMap map{{ExchangeName::Bybit, ExchangeParams{std::nullopt, keys}}};
  EXPECT_EQ(debug_text(map).find("very-secret-value"), std::string::npos);
}

}  // namespace
}  // namespace vantrell::core::storage::params

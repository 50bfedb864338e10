#include "core/stream_context/stream_context.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "base/log/capture.h"
#include "base/log/log.h"
#include "core/stream/runner.h"

namespace vantrell::core::stream_context {
namespace {

using exchange_core::ProxyConfig;
using exchange_core::ProxyKind;
using market::TimeFrame;
using market::TimeUnit;

// A provider whose answer the test sets.
class SettableProvider final : public exchange_core::ProxyProvider {
 public:
  explicit SettableProvider(std::optional<ProxyConfig> proxy) : proxy_(std::move(proxy)) {}
  std::optional<ProxyConfig> current_proxy() override {
    std::lock_guard lock(mutex_);
    ++asked_;
    return proxy_;
  }
  void set(std::optional<ProxyConfig> proxy) {
    std::lock_guard lock(mutex_);
    proxy_ = std::move(proxy);
  }
  int asked() const {
    std::lock_guard lock(mutex_);
    return asked_;
  }

 private:
  mutable std::mutex mutex_;
  std::optional<ProxyConfig> proxy_;
  int asked_ = 0;
};

std::map<std::string, std::string> as_map(const StreamContext& context) {
  return {context.begin(), context.end()};
}

// The fields of the "WebSocket stream" span as an event inside it shows them.
std::map<std::string, std::string> span_fields_seen(const log::LogCapture& logs) {
  std::map<std::string, std::string> out;
  auto event = logs.find("inside");
  if (!event || event->spans.empty()) return out;
  for (const auto& f : event->spans.back().fields)
    out[f.name] = vantrell::field_plain_text(f.value);
  return out;
}

Span stream_span() {
  return VSPAN_INFO(stream::kStreamLogTarget, "WebSocket stream", kv("stream_type", "Kline"),
                    kv("exchange", "Gate Spot"));
}

void log_inside(const Span& span) {
  auto entered = span.enter();
  VLOG_INFO(stream::kStreamLogTarget, "inside");
}

TEST(StreamContext, ShapesAndTheirTexts) {
  auto direct = std::make_shared<SettableProvider>(std::nullopt);
  auto socks = std::make_shared<SettableProvider>(
      ProxyConfig{"user:pass@10.1.2.3:1080", "user", "pass", ProxyKind::Socks5});
  auto http = std::make_shared<SettableProvider>(
      ProxyConfig{"http://proxy.example:8080", "", "", ProxyKind::Http});
  struct Case {
    const char* what;
    StreamContextBuilder builder;
    StreamContextParams params;
    std::map<std::string, std::string> expected;
  };
  const std::vector<Case> cases = {
      {"Gate candles, 5 minutes, direct",
       stream_context_symbol_interval_proxy,
       {"BTC_USDT", TimeFrame{TimeUnit::Minute, 5}, direct},
       {{"symbol", "BTC_USDT"}, {"interval", "5m"}}},
      {"Toobit chart, one week, SOCKS5",
       stream_context_symbol_tf_proxy,
       {"BTCUSDT", TimeFrame{TimeUnit::Week, 1}, socks},
       {{"symbol", "BTCUSDT"}, {"tf", "1w"}, {"proxy", "SOCKS5 10.1.2.3:1080"}}},
      {"one month is 1M",
       stream_context_symbol_tf_proxy,
       {"X", TimeFrame{TimeUnit::Month, 1}, direct},
       {{"symbol", "X"}, {"tf", "1M"}}},
      {"one minute is 1m",
       stream_context_symbol_interval_proxy,
       {"X", TimeFrame{TimeUnit::Minute, 1}, direct},
       {{"symbol", "X"}, {"interval", "1m"}}},
      {"order book, HTTP proxy written with its scheme",
       stream_context_symbol_proxy,
       {"ETH-USDT", std::nullopt, http},
       {{"symbol", "ETH-USDT"}, {"proxy", "HTTP http://proxy.example:8080"}}},
      {"empty symbol, no provider",
       stream_context_symbol_proxy,
       {"", std::nullopt, nullptr},
       {{"symbol", ""}}},
  };
  for (const auto& c : cases) EXPECT_EQ(as_map(c.builder(c.params)), c.expected) << c.what;
}

TEST(StreamContext, RecordingKeepsOnlyTheSpanFieldsAndTheLastProxy) {
  log::LogCapture logs;
  auto provider = std::make_shared<SettableProvider>(
      ProxyConfig{"a:b@127.0.0.1:9050", "a", "b", ProxyKind::Socks5});
  const StreamContextParams params{"BTCUSDT", TimeFrame{TimeUnit::Week, 1}, provider};
  Span span = stream_span();

  StreamContext context = stream_context_symbol_tf_proxy(params);
  record_span_fields(span, std::move(context));
  EXPECT_TRUE(context.empty());  // consumed
  log_inside(span);
  auto seen = span_fields_seen(logs);
  EXPECT_EQ(seen["symbol"], "BTCUSDT");
  EXPECT_EQ(seen["proxy"], "SOCKS5 127.0.0.1:9050");
  EXPECT_FALSE(seen.contains("tf"));

  // The next attempt goes direct: the span keeps the proxy of the earlier one.
  provider->set(std::nullopt);
  auto fields = span_fields_of(params, stream_context_symbol_tf_proxy);
  record_span_fields(span, fields());
  logs.clear();
  log_inside(span);
  EXPECT_EQ(span_fields_seen(logs)["proxy"], "SOCKS5 127.0.0.1:9050");
  EXPECT_EQ(provider->asked(), 2);
  for (const auto& line : logs.lines()) EXPECT_EQ(line.find("a:b@"), std::string::npos) << line;
}

TEST(StreamContext, ProxySourceForStreamTextsHidesCredentials) {
  auto provider = std::make_shared<SettableProvider>(
      ProxyConfig{"socks5://bob:secret@10.0.0.9:1080", "bob", "secret", ProxyKind::Socks5});
  const stream::ProxySource source = proxy_source(provider);
  const market::Exchange exchange{market::ExchangeName::Binance, market::MarketType::Spot};
  EXPECT_EQ(stream::describe_account_connection_for_log(exchange, "ABCDEFGHIJKL", source),
            "Binance Spot, API: ABCD..., proxy: socks5://10.0.0.9:1080");
  EXPECT_EQ(stream::stream_context_symbol_proxy("BTCUSDT", source).at("proxy"),
            "SOCKS5 socks5://10.0.0.9:1080");
  provider->set(std::nullopt);
  EXPECT_EQ(stream::describe_account_connection(exchange, "ABCDEFGHIJKL", source),
            "Binance Spot, API: ABCD...IJKL");
  EXPECT_FALSE(proxy_source(nullptr)());
}

}  // namespace
}  // namespace vantrell::core::stream_context

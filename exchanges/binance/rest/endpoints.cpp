#include "exchanges/binance/rest/endpoints.h"

#include <mutex>
#include <shared_mutex>
#include <utility>

#include "exchanges/exchange-core/errors/url.h"

namespace vantrell::exchanges::binance {

namespace {

struct Table {
  std::shared_mutex mutex;
  BinanceEndpoints endpoints;
};

Table& table() {
  static Table t;
  return t;
}

}  // namespace

BinanceEndpoints binance_endpoints() {
  std::shared_lock lock(table().mutex);
  return table().endpoints;
}

BinanceEndpoints set_binance_endpoints(BinanceEndpoints endpoints) {
  std::unique_lock lock(table().mutex);
  return std::exchange(table().endpoints, std::move(endpoints));
}

std::string spot_stream_url() {
  return binance_endpoints().spot_stream + "/ws";
}
std::string futures_public_stream_url() {
  return binance_endpoints().futures_stream + "/public/ws";
}
std::string futures_market_stream_url() {
  return binance_endpoints().futures_stream + "/market/ws";
}
std::string futures_private_stream_url(std::string_view listen_key) {
  return binance_endpoints().futures_stream + "/private/ws/" +
         exchange_core::percent_encode(listen_key);
}
std::string spot_ws_api_url() {
  return binance_endpoints().spot_ws_api + "/ws-api/v3";
}
std::string futures_ws_api_url() {
  return binance_endpoints().futures_ws_api + "/ws-fapi/v1";
}

}  // namespace vantrell::exchanges::binance

// Each exchange's error texts and debug forms, and which shared cases each enum holds.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "exchanges/okx/error.h"
#include "exchanges/mexc/error.h"
#include "exchanges/xt/error.h"
#include "exchanges/phemex/error.h"
#include "exchanges/hotcoin/error.h"
#include "exchanges/bitrue/error.h"
#include "exchanges/ctrader/error.h"
#include "exchanges/blofin/error.h"
#include "exchanges/kucoin/error.h"
#include "exchanges/binance/error.h"
#include "exchanges/gate/error.h"
#include "exchanges/edgex/error.h"
#include "exchanges/toobit/error.h"
#include "exchanges/coinex/error.h"
#include "exchanges/bybit/error.h"
#include "exchanges/bitunix/error.h"
#include "exchanges/bitget/error.h"
#include "exchanges/bingx/error.h"
#include "exchanges/alor/error.h"
#include "exchanges/lighter/error.h"
#include "exchanges/hyperliquid/error.h"
#include "exchanges/aster/error.h"

namespace vantrell::exchanges {
namespace {

namespace cases = ::vantrell::exchange_core::cases;
using exchange_core::HttpTransportError;
using exchange_core::QueryStringError;
using exchange_core::TimeSyncError;
using exchange_core::WsError;
namespace ws_error = exchange_core::ws_error;
using namespace ::vantrell::exchanges::okx;
using namespace ::vantrell::exchanges::mexc;
using namespace ::vantrell::exchanges::xt;
using namespace ::vantrell::exchanges::phemex;
using namespace ::vantrell::exchanges::hotcoin;
using namespace ::vantrell::exchanges::bitrue;
using namespace ::vantrell::exchanges::ctrader;
using namespace ::vantrell::exchanges::blofin;
using namespace ::vantrell::exchanges::kucoin;
using namespace ::vantrell::exchanges::binance;
using namespace ::vantrell::exchanges::gate;
using namespace ::vantrell::exchanges::edgex;
using namespace ::vantrell::exchanges::toobit;
using namespace ::vantrell::exchanges::coinex;
using namespace ::vantrell::exchanges::bybit;
using namespace ::vantrell::exchanges::bitunix;
using namespace ::vantrell::exchanges::bitget;
using namespace ::vantrell::exchanges::bingx;
using namespace ::vantrell::exchanges::alor;
using namespace ::vantrell::exchanges::lighter;
using namespace ::vantrell::exchanges::hyperliquid;
using namespace ::vantrell::exchanges::aster;

HttpTransportError refused() {
  return HttpTransportError(HttpTransportError::Kind::Request, "https://127.0.0.1:9/api",
                            "Couldn't connect to server", true, false);
}

TEST(ConnectorErrorText, WebSocketLayerPassesThrough) {
  EXPECT_EQ(HyperliquidError(WsError(ws_error::ConnectionClosed{})).to_string(),
            "WebSocket connection was closed");
  EXPECT_EQ(AlorError(WsError(ws_error::ConnectionClosed{})).to_string(),
            "WebSocket connection was closed");
}

template <class E>
std::pair<std::string, std::string> forms(E e) {
  return {e.to_string(), debug_text(e)};
}

TEST(ConnectorErrorText, OwnCases) {
  using P = std::pair<std::string, std::string>;
  EXPECT_EQ(forms<OkxError>(okx_error::Okx{"51008", "Insufficient balance"}),
            P("OKX error 51008: Insufficient balance",
              "Okx { code: \"51008\", message: \"Insufficient balance\" }"));
  EXPECT_EQ(forms<MexcError>(mexc_error::Mexc{0, ""}),
            P("Mexc Error: 0. Msg: ", "Mexc { code: 0, msg: \"\" }"));
  EXPECT_EQ(forms<MexcError>(mexc_error::SymbolNotTradable{"ABCUSDT"}).first,
            "Symbol ABCUSDT is not tradable via MEXC web API");
  EXPECT_EQ(forms<XtError>(xt_error::Xt{"AUTH_001", "bad key"}).first,
            "Xt Error: AUTH_001. Msg: bad key");
  EXPECT_EQ(forms<PhemexError>(phemex_error::Phemex{10001, "dup"}).first,
            "Phemex Error: 10001. Msg: dup");
  EXPECT_EQ(forms<PhemexError>(phemex_error::QueryString(QueryStringError{"unsupported value"})),
            P("unsupported value", "QueryString(Custom(\"unsupported value\"))"));
  EXPECT_EQ(forms<HotcoinError>(hotcoin_error::Hotcoin{1001, "bad"}).first,
            "Hotcoin Error: 1001. Msg: bad");
  EXPECT_EQ(forms<HotcoinError>(hotcoin_error::Hotcoin{9'000'000'000LL, "m"}).first,
            "Hotcoin Error: 9000000000. Msg: m");
  EXPECT_EQ(forms<HotcoinError>(cases::UnsupportedTimeFrame{"3d"}),
            P("Unsupported time frame: 3d", "UnsupportedTimeFrame(\"3d\")"));
  EXPECT_EQ(forms<BitrueError>(cases::UnsupportedTimeFrame{"1M"}).first,
            "Unsupported time frame: 1M");
  EXPECT_EQ(forms<BitrueError>(cases::EmptyResponse{}), P("Empty response", "EmptyResponse"));
  EXPECT_EQ(forms<BitrueError>(bitrue_error::BitrueFutures{"-1121", "Invalid symbol"}).first,
            "Bitrue futures error: -1121. Msg: Invalid symbol");
  EXPECT_EQ(forms<CtraderError>(ctrader_error::UnexpectedPayload{2142}),
            P("Unexpected payload type: 2142", "UnexpectedPayload(2142)"));
  EXPECT_EQ(forms<CtraderError>(ctrader_error::CTrader{"CH_ACCESS_TOKEN_INVALID", "expired"}).first,
            "cTrader Error: CH_ACCESS_TOKEN_INVALID. Description: expired");
  EXPECT_EQ(forms<CtraderError>(ctrader_error::ProtoDecode(ProtobufDecodeError{
                                    "invalid wire type", {{"ProtoMessage", "payload"}}}))
                .first,
            "failed to decode Protobuf message: ProtoMessage.payload: invalid wire type");
  EXPECT_EQ(forms<CtraderError>(ctrader_error::Request(refused())).first,
            "error sending request for url (https://127.0.0.1:9/api)");
  EXPECT_EQ(forms<CtraderError>(cases::Timeout{}).first, "Request timed out");
  EXPECT_EQ(forms<CtraderError>(cases::NotConnected{}).first, "WebSocket not connected");
  EXPECT_EQ(forms<BlofinError>(blofin_error::Blofin{"152401", "Access key does not exist"}).first,
            "BloFin error 152401: Access key does not exist");
  EXPECT_EQ(forms<KucoinError>(kucoin_error::Kucoin{"400100", "bad"}).first,
            "KuCoin error 400100: bad");
  EXPECT_EQ(forms<BinanceError>(binance_error::Binance{"Invalid API-key"}),
            P("Binance Error: Invalid API-key", "Binance(\"Invalid API-key\")"));
  EXPECT_EQ(forms<BinanceError>(cases::UserDataStreamExpired{}).first, "User data stream expired");
  EXPECT_EQ(forms<GateError>(gate_error::Gate{"INVALID_KEY", "bad key"}),
            P("Gate error INVALID_KEY: bad key",
              "Gate { label: \"INVALID_KEY\", message: \"bad key\" }"));
  EXPECT_EQ(forms<EdgexError>(edgex_error::Sign{"bad curve"}).first, "Signing error: bad curve");
  EXPECT_EQ(forms<EdgexError>(edgex_error::Other{"x"}).first, "EdgeX: x");
  EXPECT_EQ(forms<EdgexError>(edgex_error::Api{"INVALID", "m"}).first,
            "EdgeX API error code=INVALID: m");
  EXPECT_EQ(forms<ToobitError>(toobit_error::Toobit{"x"}).first, "Toobit Error: x");
  EXPECT_EQ(forms<CoinexError>(coinex_error::Coinex{-1, "neg"}).first, "CoinEx error -1: neg");
  EXPECT_EQ(forms<BybitError>(bybit_error::Bybit{10001, "params"}).first,
            "Bybit Error: 10001. Msg: params");
  EXPECT_EQ(forms<BitunixError>(bitunix_error::Bitunix{2, "m"}).first, "Bitunix Error: 2. Msg: m");
  EXPECT_EQ(forms<BitgetError>(bitget_error::Bitget{"40001", "m"}).first,
            "BitGet Error: 40001. Msg: m");
  EXPECT_EQ(forms<BingxError>(bingx_error::BingX{-10'000'000'000LL, "m"}).first,
            "BingX error -10000000000: m");
  EXPECT_EQ(forms<AlorError>(alor_error::Unauthorized{}).first,
            "Unauthorized: refresh token rejected");
  EXPECT_EQ(forms<AlorError>(alor_error::Alor{"x"}).first, "Alor error: x");
  EXPECT_EQ(forms<LighterError>(lighter_error::Sign{"x"}).first, "Lighter signer error: x");
  EXPECT_EQ(forms<LighterError>(lighter_error::Ffi{"x"}).first, "Lighter FFI error: x");
  EXPECT_EQ(forms<LighterError>(lighter_error::Other{"x"}).first, "Lighter: x");
  EXPECT_EQ(forms<LighterError>(lighter_error::Api{-5, "x"}).first, "Lighter API error code=-5: x");
  EXPECT_EQ(forms<HyperliquidError>(hyperliquid_error::WsPostUnavailable{}).first,
            "Hyperliquid WS-post unavailable");
  EXPECT_EQ(forms<HyperliquidError>(hyperliquid_error::WsPostTimeout{}).first,
            "Hyperliquid WS-post timeout");
  EXPECT_EQ(forms<HyperliquidError>(hyperliquid_error::RateLimited{}).first,
            "Hyperliquid rate limit (HTTP 429): too many requests");
  EXPECT_EQ(forms<HyperliquidError>(hyperliquid_error::Msgpack{"x"}).first,
            "Hyperliquid msgpack: x");
  EXPECT_EQ(forms<HyperliquidError>(hyperliquid_error::Sign{"x"}).first, "Hyperliquid sign: x");
  EXPECT_EQ(forms<HyperliquidError>(hyperliquid_error::Other{""}).first, "Hyperliquid: ");
  EXPECT_EQ(forms<HyperliquidError>(hyperliquid_error::Api{"x"}).first, "Hyperliquid API error: x");
  EXPECT_EQ(forms<AsterError>(aster_error::Sign{"x"}).first, "Aster Sign Error: x");
  EXPECT_EQ(forms<AsterError>(aster_error::Aster{"x"}).first, "Aster Error: x");
}

// The shared cases present in each enum, in their fixed order.
TEST(ConnectorErrorShape, SharedCasesPresence) {
  EXPECT_EQ(std::variant_size_v<OkxError::Variant>, 7u);
  EXPECT_TRUE((std::is_constructible_v<OkxError, SerdeError>));
  EXPECT_FALSE((std::is_constructible_v<PhemexError, SerdeError>));
  EXPECT_FALSE((std::is_constructible_v<BinanceError, SerdeError>));
  EXPECT_FALSE((std::is_constructible_v<AsterError, SerdeError>));
  EXPECT_FALSE((std::is_constructible_v<HotcoinError, cases::InvalidHeader>));
  EXPECT_FALSE((std::is_constructible_v<CtraderError, cases::InvalidHeader>));
  EXPECT_FALSE((std::is_constructible_v<AsterError, cases::InvalidHeader>));
  EXPECT_FALSE((std::is_constructible_v<BlofinError, TimeSyncError>));
  EXPECT_FALSE((std::is_constructible_v<HyperliquidError, TimeSyncError>));
  EXPECT_FALSE((std::is_constructible_v<LighterError, TimeSyncError>));
  EXPECT_TRUE((std::is_constructible_v<BitrueError, TimeSyncError>));
  EXPECT_TRUE((std::is_constructible_v<LighterError, WsError>));
}

}  // namespace
}  // namespace vantrell::exchanges

#pragma once
// The error enum of every exchange connector: the shared cases of connector_cases.h that the
// connector needs, in their fixed order, then its own cases. Texts are part of the interface:
// adapters log them and hand them to the GUI as they are. Each enum converts into ErrorBox
// (the adapters' general error value) with its text unchanged.
#include "exchanges/exchange-core/errors/connector_cases.h"

namespace vantrell::exchange_core {

// ---- OKX ----
namespace okx_error {
VANTRELL_ERROR_CODE_CASE(Okx, std::string, code, message, "OKX error {}: {}")
}
struct OkxError : ErrorEnum<cases::HttpClient, cases::InvalidHeader, cases::Json, cases::Url,
                            cases::WsConnection, cases::TimeSync, okx_error::Okx> {
  using ErrorEnum::ErrorEnum;
};

// ---- MEXC ----
namespace mexc_error {
struct SymbolNotTradable {
  std::string symbol;
  std::string to_string() const {
    return fmt::format("Symbol {} is not tradable via MEXC web API", symbol);
  }
};
BOOST_DESCRIBE_STRUCT(SymbolNotTradable, (), (symbol))
VANTRELL_ERROR_CODE_CASE(Mexc, std::uint32_t, code, msg, "Mexc Error: {}. Msg: {}")
}  // namespace mexc_error
struct MexcError : ErrorEnum<cases::HttpClient, cases::InvalidHeader, cases::Json, cases::Url,
                             cases::WsConnection, cases::TimeSync, mexc_error::SymbolNotTradable,
                             mexc_error::Mexc> {
  using ErrorEnum::ErrorEnum;
};

// ---- XT ----
namespace xt_error {
VANTRELL_ERROR_CODE_CASE(Xt, std::string, code, msg, "Xt Error: {}. Msg: {}")
}
struct XtError : ErrorEnum<cases::HttpClient, cases::InvalidHeader, cases::Json, cases::Url,
                           cases::WsConnection, cases::TimeSync, xt_error::Xt> {
  using ErrorEnum::ErrorEnum;
};

// ---- Phemex ----
namespace phemex_error {
struct QueryString : Transparent<QueryString, QueryStringError> {
  using Transparent::Transparent;
};
VANTRELL_ERROR_CODE_CASE(Phemex, std::uint32_t, code, msg, "Phemex Error: {}. Msg: {}")
}  // namespace phemex_error
struct PhemexError
    : ErrorEnum<cases::HttpClient, cases::InvalidHeader, cases::Url, cases::WsConnection,
                cases::TimeSync, phemex_error::QueryString, phemex_error::Phemex> {
  using ErrorEnum::ErrorEnum;
};

// ---- Hotcoin ----
namespace hotcoin_error {
VANTRELL_ERROR_CODE_CASE(Hotcoin, std::int64_t, code, msg, "Hotcoin Error: {}. Msg: {}")
}
struct HotcoinError
    : ErrorEnum<cases::HttpClient, cases::Json, cases::Url, cases::WsConnection, cases::TimeSync,
                cases::UnsupportedTimeFrame, hotcoin_error::Hotcoin> {
  using ErrorEnum::ErrorEnum;
};

// ---- Bitrue ----
namespace bitrue_error {
VANTRELL_ERROR_CODE_CASE(BitrueFutures, std::string, code, msg, "Bitrue futures error: {}. Msg: {}")
}
struct BitrueError : ErrorEnum<cases::HttpClient, cases::InvalidHeader, cases::Json, cases::Url,
                               cases::WsConnection, cases::TimeSync, cases::EmptyResponse,
                               cases::UnsupportedTimeFrame, bitrue_error::BitrueFutures> {
  using ErrorEnum::ErrorEnum;
};

// ---- cTrader (XPBee) ----
namespace ctrader_error {
struct ProtoDecode : Transparent<ProtoDecode, ProtobufDecodeError> {
  using Transparent::Transparent;
};
// The HTTP library's error, shown with its own text.
struct Request : Transparent<Request, HttpTransportError> {
  using Transparent::Transparent;
};
struct UnexpectedPayload {
  std::uint32_t payload_type = 0;
  static constexpr bool debug_as_tuple = true;
  std::string to_string() const { return fmt::format("Unexpected payload type: {}", payload_type); }
};
BOOST_DESCRIBE_STRUCT(UnexpectedPayload, (), (payload_type))
VANTRELL_ERROR_CODE_CASE(CTrader, std::string, code, description,
                         "cTrader Error: {}. Description: {}")
}  // namespace ctrader_error
struct CtraderError
    : ErrorEnum<cases::HttpClient, cases::Url, cases::WsConnection, ctrader_error::ProtoDecode,
                ctrader_error::Request, ctrader_error::UnexpectedPayload, cases::Timeout,
                cases::NotConnected, cases::EmptyResponse, ctrader_error::CTrader> {
  using ErrorEnum::ErrorEnum;
};

// ---- BloFin ----
namespace blofin_error {
VANTRELL_ERROR_CODE_CASE(Blofin, std::string, code, message, "BloFin error {}: {}")
}
struct BlofinError : ErrorEnum<cases::HttpClient, cases::InvalidHeader, cases::Json, cases::Url,
                               cases::WsConnection, blofin_error::Blofin> {
  using ErrorEnum::ErrorEnum;
};

// ---- KuCoin ----
namespace kucoin_error {
VANTRELL_ERROR_CODE_CASE(Kucoin, std::string, code, msg, "KuCoin error {}: {}")
}
struct KucoinError : ErrorEnum<cases::HttpClient, cases::InvalidHeader, cases::Json, cases::Url,
                               cases::WsConnection, cases::TimeSync, kucoin_error::Kucoin> {
  using ErrorEnum::ErrorEnum;
};

// ---- Binance ----
namespace binance_error {
VANTRELL_ERROR_TEXT_CASE(Binance, "Binance Error: ")
}
struct BinanceError : ErrorEnum<cases::HttpClient, cases::InvalidHeader, cases::Url,
                                cases::WsConnection, cases::TimeSync, cases::UserDataStreamExpired,
                                cases::EmptyResponse, binance_error::Binance> {
  using ErrorEnum::ErrorEnum;
};

// ---- Gate ----
namespace gate_error {
VANTRELL_ERROR_CODE_CASE(Gate, std::string, label, message, "Gate error {}: {}")
}
struct GateError : ErrorEnum<cases::HttpClient, cases::InvalidHeader, cases::Json, cases::Url,
                             cases::WsConnection, cases::TimeSync, gate_error::Gate> {
  using ErrorEnum::ErrorEnum;
};

// ---- EdgeX ----
namespace edgex_error {
VANTRELL_ERROR_TEXT_CASE(Sign, "Signing error: ")
VANTRELL_ERROR_TEXT_CASE(Other, "EdgeX: ")
VANTRELL_ERROR_CODE_CASE(Api, std::string, code, msg, "EdgeX API error code={}: {}")
}  // namespace edgex_error
struct EdgexError
    : ErrorEnum<cases::HttpClient, cases::InvalidHeader, cases::Url, cases::WsConnection,
                edgex_error::Sign, edgex_error::Other, edgex_error::Api> {
  using ErrorEnum::ErrorEnum;
};

// ---- Toobit ----
namespace toobit_error {
VANTRELL_ERROR_TEXT_CASE(Toobit, "Toobit Error: ")
}
struct ToobitError : ErrorEnum<cases::HttpClient, cases::InvalidHeader, cases::Json, cases::Url,
                               cases::WsConnection, cases::TimeSync, cases::UserDataStreamExpired,
                               cases::EmptyResponse, toobit_error::Toobit> {
  using ErrorEnum::ErrorEnum;
};

// ---- CoinEx ----
namespace coinex_error {
VANTRELL_ERROR_CODE_CASE(Coinex, std::int32_t, code, message, "CoinEx error {}: {}")
}
struct CoinexError : ErrorEnum<cases::HttpClient, cases::InvalidHeader, cases::Json, cases::Url,
                               cases::WsConnection, cases::TimeSync, coinex_error::Coinex> {
  using ErrorEnum::ErrorEnum;
};

// ---- Bybit ----
namespace bybit_error {
VANTRELL_ERROR_CODE_CASE(Bybit, std::uint32_t, code, msg, "Bybit Error: {}. Msg: {}")
}
struct BybitError
    : ErrorEnum<cases::HttpClient, cases::InvalidHeader, cases::Url, cases::WsConnection,
                cases::TimeSync, cases::EmptyResponse, bybit_error::Bybit> {
  using ErrorEnum::ErrorEnum;
};

// ---- Bitunix ----
namespace bitunix_error {
VANTRELL_ERROR_CODE_CASE(Bitunix, std::uint32_t, code, msg, "Bitunix Error: {}. Msg: {}")
}
struct BitunixError : ErrorEnum<cases::HttpClient, cases::InvalidHeader, cases::Url,
                                cases::WsConnection, cases::EmptyResponse, bitunix_error::Bitunix> {
  using ErrorEnum::ErrorEnum;
};

// ---- Bitget ----
namespace bitget_error {
VANTRELL_ERROR_CODE_CASE(Bitget, std::string, code, msg, "BitGet Error: {}. Msg: {}")
}
struct BitgetError
    : ErrorEnum<cases::HttpClient, cases::InvalidHeader, cases::Url, cases::WsConnection,
                cases::TimeSync, cases::EmptyResponse, bitget_error::Bitget> {
  using ErrorEnum::ErrorEnum;
};

// ---- BingX ----
namespace bingx_error {
VANTRELL_ERROR_CODE_CASE(BingX, std::int64_t, code, msg, "BingX error {}: {}")
}
struct BingxError : ErrorEnum<cases::HttpClient, cases::InvalidHeader, cases::Json, cases::Url,
                              cases::WsConnection, cases::TimeSync, bingx_error::BingX> {
  using ErrorEnum::ErrorEnum;
};

// ---- Alor ----
namespace alor_error {
VANTRELL_ERROR_UNIT_CASE(Unauthorized, "Unauthorized: refresh token rejected")
VANTRELL_ERROR_TEXT_CASE(Alor, "Alor error: ")
}  // namespace alor_error
struct AlorError
    : ErrorEnum<cases::HttpClient, cases::InvalidHeader, cases::Url, cases::WsConnection,
                alor_error::Unauthorized, cases::NotConnected, cases::Timeout, alor_error::Alor> {
  using ErrorEnum::ErrorEnum;
};

// ---- Lighter ----
namespace lighter_error {
VANTRELL_ERROR_TEXT_CASE(Sign, "Lighter signer error: ")
VANTRELL_ERROR_TEXT_CASE(Ffi, "Lighter FFI error: ")
VANTRELL_ERROR_TEXT_CASE(Other, "Lighter: ")
VANTRELL_ERROR_CODE_CASE(Api, std::int32_t, code, msg, "Lighter API error code={}: {}")
}  // namespace lighter_error
struct LighterError
    : ErrorEnum<cases::HttpClient, cases::InvalidHeader, cases::Url, cases::WsConnection,
                lighter_error::Sign, lighter_error::Ffi, lighter_error::Other, lighter_error::Api> {
  using ErrorEnum::ErrorEnum;
};

// ---- Hyperliquid ----
namespace hyperliquid_error {
VANTRELL_ERROR_UNIT_CASE(WsPostUnavailable, "Hyperliquid WS-post unavailable")
VANTRELL_ERROR_UNIT_CASE(WsPostTimeout, "Hyperliquid WS-post timeout")
VANTRELL_ERROR_UNIT_CASE(RateLimited, "Hyperliquid rate limit (HTTP 429): too many requests")
VANTRELL_ERROR_TEXT_CASE(Msgpack, "Hyperliquid msgpack: ")
VANTRELL_ERROR_TEXT_CASE(Sign, "Hyperliquid sign: ")
VANTRELL_ERROR_TEXT_CASE(Other, "Hyperliquid: ")
VANTRELL_ERROR_TEXT_CASE(Api, "Hyperliquid API error: ")
}  // namespace hyperliquid_error
struct HyperliquidError
    : ErrorEnum<cases::HttpClient, cases::InvalidHeader, cases::Url, cases::WsConnection,
                hyperliquid_error::WsPostUnavailable, hyperliquid_error::WsPostTimeout,
                hyperliquid_error::RateLimited, hyperliquid_error::Msgpack, hyperliquid_error::Sign,
                hyperliquid_error::Other, hyperliquid_error::Api> {
  using ErrorEnum::ErrorEnum;
};

// ---- Aster ----
namespace aster_error {
VANTRELL_ERROR_TEXT_CASE(Sign, "Aster Sign Error: ")
VANTRELL_ERROR_TEXT_CASE(Aster, "Aster Error: ")
}  // namespace aster_error
struct AsterError : ErrorEnum<cases::HttpClient, cases::Url, cases::WsConnection, cases::TimeSync,
                              cases::EmptyResponse, aster_error::Sign, aster_error::Aster> {
  using ErrorEnum::ErrorEnum;
};

}  // namespace vantrell::exchange_core

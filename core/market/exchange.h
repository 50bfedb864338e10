#pragma once
// The identifiers of exchanges and markets that most settings, caches and streams key on.
#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>

#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>

#include <fmt/format.h>
#include "base/serde/record.h"

namespace vantrell::core::market {

// The exchanges the system knows, in stored order. Bitmart, Polymarket and Reya have no
// adapter yet; asking for one fails where adapters are made.
enum class ExchangeName : std::uint8_t {
  Alor,
  Aster,
  Binance,
  BingX,
  Bitget,
  Bitmart,
  Bitrue,
  Bitunix,
  Blofin,
  Bybit,
  Coinex,
  EdgeX,
  Gate,
  Hotcoin,
  Hyperliquid,
  Kucoin,
  Lighter,
  Mexc,
  Okx,
  Phemex,
  Polymarket,
  Reya,
  Toobit,
  Xpbee,
  Xt,
};
BOOST_DESCRIBE_ENUM(ExchangeName, Alor, Aster, Binance, BingX, Bitget, Bitmart, Bitrue, Bitunix,
                    Blofin, Bybit, Coinex, EdgeX, Gate, Hotcoin, Hyperliquid, Kucoin, Lighter, Mexc,
                    Okx, Phemex, Polymarket, Reya, Toobit, Xpbee, Xt)

enum class MarketType : std::uint8_t { Spot, Futures, Forex, Moex };
BOOST_DESCRIBE_ENUM(MarketType, Spot, Futures, Forex, Moex)

inline void serde_record(serde::EnumBuilder<ExchangeName>& e) {
  e.name("ExchangeName");
}
inline void serde_record(serde::EnumBuilder<MarketType>& e) {
  e.name("MarketType");
}

// Every exchange name in declared order.
std::span<const ExchangeName> all_exchange_names();
// The variant name ("BingX"); the empty text for a value outside the enum.
std::string_view to_string(ExchangeName name);
std::string_view to_string(MarketType type);
// Reads a variant name exactly as written by to_string().
std::optional<ExchangeName> exchange_name_from_str(std::string_view text);
std::optional<MarketType> market_type_from_str(std::string_view text);

// One exchange's market: the key of most per-exchange settings and caches. Ordered by name,
// then market type (declared order), so maps keyed by it iterate deterministically.
struct Exchange {
  ExchangeName name = ExchangeName::Alor;
  MarketType market_type = MarketType::Spot;

  friend constexpr auto operator<=>(const Exchange&, const Exchange&) = default;
  friend constexpr bool operator==(const Exchange&, const Exchange&) = default;
};
BOOST_DESCRIBE_STRUCT(Exchange, (), (name, market_type))

inline void serde_record(serde::RecordBuilder<Exchange>& r) {
  r.name("Exchange");
}

}  // namespace vantrell::core::market

template <>
struct std::hash<vantrell::core::market::Exchange> {
  std::size_t operator()(const vantrell::core::market::Exchange& e) const noexcept {
    return (static_cast<std::size_t>(e.name) << 8) | static_cast<std::size_t>(e.market_type);
  }
};

template <>
struct fmt::formatter<vantrell::core::market::ExchangeName> : fmt::formatter<fmt::string_view> {
  template <typename Ctx>
  auto format(vantrell::core::market::ExchangeName n, Ctx& ctx) const {
    return fmt::formatter<fmt::string_view>::format(vantrell::core::market::to_string(n), ctx);
  }
};

template <>
struct fmt::formatter<vantrell::core::market::MarketType> : fmt::formatter<fmt::string_view> {
  template <typename Ctx>
  auto format(vantrell::core::market::MarketType t, Ctx& ctx) const {
    return fmt::formatter<fmt::string_view>::format(vantrell::core::market::to_string(t), ctx);
  }
};

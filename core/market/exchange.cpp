#include "core/market/exchange.h"

#include <array>

#include <boost/describe/enum_to_string.hpp>
#include <boost/describe/enumerators.hpp>
#include <boost/mp11/algorithm.hpp>

namespace vantrell::core::market {
namespace {

template <class E>
std::optional<E> enum_from_text(std::string_view text) {
  std::optional<E> found;
  boost::mp11::mp_for_each<boost::describe::describe_enumerators<E>>([&](auto d) {
    if (!found && text == std::string_view(d.name)) found = d.value;
  });
  return found;
}

}  // namespace

std::span<const ExchangeName> all_exchange_names() {
  static constexpr std::array kAll = {
      ExchangeName::Alor,   ExchangeName::Aster,   ExchangeName::Binance,
      ExchangeName::BingX,  ExchangeName::Bitget,  ExchangeName::Bitmart,
      ExchangeName::Bitrue, ExchangeName::Bitunix, ExchangeName::Blofin,
      ExchangeName::Bybit,  ExchangeName::Coinex,  ExchangeName::EdgeX,
      ExchangeName::Gate,   ExchangeName::Hotcoin, ExchangeName::Hyperliquid,
      ExchangeName::Kucoin, ExchangeName::Lighter, ExchangeName::Mexc,
      ExchangeName::Okx,    ExchangeName::Phemex,  ExchangeName::Polymarket,
      ExchangeName::Reya,   ExchangeName::Toobit,  ExchangeName::Xpbee,
      ExchangeName::Xt,
  };
  return kAll;
}

std::string_view to_string(ExchangeName name) {
  const char* text = boost::describe::enum_to_string(name, nullptr);
  return text ? std::string_view(text) : std::string_view();
}

std::string_view to_string(MarketType type) {
  const char* text = boost::describe::enum_to_string(type, nullptr);
  return text ? std::string_view(text) : std::string_view();
}

std::optional<ExchangeName> exchange_name_from_str(std::string_view text) {
  return enum_from_text<ExchangeName>(text);
}

std::optional<MarketType> market_type_from_str(std::string_view text) {
  return enum_from_text<MarketType>(text);
}

}  // namespace vantrell::core::market

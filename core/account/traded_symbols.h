#pragma once
// The symbols each account has fills of in the stored trade log. Exchanges that answer an
// account's fills only per symbol (Binance futures) ask for these at sign-in together with
// the symbols of the open positions and orders. The start-up fills it from the trade log;
// the adapters read it. Thread-safe.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/market/exchange.h"

namespace vantrell::core::account {

struct TradedSymbol {
  market::Exchange exchange;
  std::string api_key;
  std::string symbol;
};

// Adds to what is remembered.
void remember_traded_symbols(std::span<const TradedSymbol> symbols);
// The account's symbols, sorted, each once.
std::vector<std::string> traded_symbols(market::Exchange exchange, std::string_view api_key);
// Forgets everything (tests).
void forget_traded_symbols();

}  // namespace vantrell::core::account

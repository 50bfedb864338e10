#pragma once
// OKX instruments in the system's terms: symbol texts (base followed by quote), instrument ids
// (base-quote, "-SWAP" on the futures adapter), the symbol records and the per-symbol contract
// specs and instrument codes the order road needs.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/decimal/decimal.h"
#include "core/exchanges/api/exchange_api.h"
#include "exchanges/okx/records/instruments.h"

namespace vantrell::core::exchanges::okx_api {

namespace okx_records = ::vantrell::exchanges::okx::records;

// Contract value and steps of a swap (sizes in contracts).
struct OkxContractSpec {
  Decimal ct_val;
  Decimal lot_sz;
  Decimal min_sz;
  friend bool operator==(const OkxContractSpec&, const OkxContractSpec&) = default;
};

// What the adapter knows of its instruments, by symbol text.
struct OkxInstruments {
  okx_records::OkxCachedMetadata cached;  // the records, as exported
  std::map<std::string, OkxContractSpec, std::less<>> contract_specs;  // swaps only
  std::map<std::string, std::int64_t, std::less<>> inst_id_codes;
};

// "BTCUSDT" for (BTC, USDT).
std::string okx_symbol_name(const SymbolPair& pair);
// "BTC-USDT", or "BTC-USDT-SWAP" on futures.
std::string okx_inst_id(const SymbolPair& pair, MarketType market);
// The pair of an instrument id ("-SWAP" dropped on futures; no dash: the quote is "USDT").
SymbolPair symbol_from_okx_inst_id(std::string_view inst_id, MarketType market);

std::vector<Symbol> symbol_infos_from_spot(const std::vector<okx_records::SpotInstrument>& list);
std::vector<Symbol> symbol_infos_from_swap(const std::vector<okx_records::SwapInstrument>& list);
std::vector<Symbol> symbols_of(const okx_records::OkxCachedMetadata& cached);
OkxInstruments index_instruments(okx_records::OkxCachedMetadata cached);

// The smallest order in base units: (minSz, else lotSz, else 1) x ctVal, trailing zeros
// dropped; without a contract value the size as it is.
Decimal min_order_base_qty(const OkxContractSpec& spec);
// A base quantity in contracts, rounded down to the lot: none when the instrument has no
// contract value (its data is missing) or the result is below one lot.
std::optional<Decimal> to_contracts(Decimal base_qty, const OkxContractSpec& spec);

}  // namespace vantrell::core::exchanges::okx_api

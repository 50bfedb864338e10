#include "core/exchanges/okx_api/symbols.h"

#include "base/error/panic.h"

namespace vantrell::core::exchanges::okx_api {

std::string okx_symbol_name(const SymbolPair& pair) { return pair.base + pair.quote; }

std::string okx_inst_id(const SymbolPair& pair, MarketType market) {
  std::string id = pair.base + "-" + pair.quote;
  if (market == MarketType::Futures) id += "-SWAP";
  return id;
}

SymbolPair symbol_from_okx_inst_id(std::string_view inst_id, MarketType market) {
  if (market == MarketType::Futures) {
    if (inst_id.size() >= 5 && inst_id.ends_with("-SWAP")) inst_id.remove_suffix(5);
  } else if (market != MarketType::Spot) {
    panic("Okx does not support this market type");
  }
  auto dash = inst_id.find('-');
  if (dash == std::string_view::npos) return SymbolPair{std::string(inst_id), "USDT"};
  return SymbolPair{std::string(inst_id.substr(0, dash)), std::string(inst_id.substr(dash + 1))};
}

std::vector<Symbol> symbol_infos_from_spot(const std::vector<okx_records::SpotInstrument>& list) {
  std::vector<Symbol> out;
  out.reserve(list.size());
  for (const auto& i : list) {
    Symbol s;
    s.pair = SymbolPair{i.base_ccy, i.quote_ccy};
    s.symbol = okx_symbol_name(s.pair);
    s.price_precision = i.tick_sz;
    s.size_precision = i.lot_sz;
    s.contract_size = Decimal(1);
    s.trading = i.state == "live";
    out.push_back(std::move(s));
  }
  return out;
}

std::vector<Symbol> symbol_infos_from_swap(const std::vector<okx_records::SwapInstrument>& list) {
  std::vector<Symbol> out;
  out.reserve(list.size());
  for (const auto& i : list) {
    Symbol s;
    s.pair = symbol_from_okx_inst_id(i.inst_id, MarketType::Futures);
    s.symbol = okx_symbol_name(s.pair);
    s.price_precision = i.tick_sz;
    s.size_precision = i.lot_sz * i.ct_val;
    s.contract_size = i.ct_val;
    s.trading = i.state == "live";
    out.push_back(std::move(s));
  }
  return out;
}

std::vector<Symbol> symbols_of(const okx_records::OkxCachedMetadata& cached) {
  if (const auto* spot = std::get_if<okx_records::SpotMetadata>(&cached)) {
    return symbol_infos_from_spot(spot->instruments);
  }
  return symbol_infos_from_swap(std::get<okx_records::SwapMetadata>(cached).instruments);
}

OkxInstruments index_instruments(okx_records::OkxCachedMetadata cached) {
  OkxInstruments out;
  if (const auto* spot = std::get_if<okx_records::SpotMetadata>(&cached)) {
    for (const auto& i : spot->instruments) {
      out.inst_id_codes.insert_or_assign(
          okx_symbol_name(symbol_from_okx_inst_id(i.inst_id, MarketType::Spot)), i.inst_id_code);
    }
  } else {
    for (const auto& i : std::get<okx_records::SwapMetadata>(cached).instruments) {
      std::string name = okx_symbol_name(symbol_from_okx_inst_id(i.inst_id, MarketType::Futures));
      out.contract_specs.insert_or_assign(name, OkxContractSpec{i.ct_val, i.lot_sz, i.min_sz});
      out.inst_id_codes.insert_or_assign(name, i.inst_id_code);
    }
  }
  out.cached = std::move(cached);
  return out;
}

Decimal min_order_base_qty(const OkxContractSpec& spec) {
  Decimal size = !spec.min_sz.is_zero() ? spec.min_sz
                 : !spec.lot_sz.is_zero() ? spec.lot_sz
                                          : Decimal(1);
  if (spec.ct_val.is_zero()) return size;
  return (size * spec.ct_val).normalize();
}

std::optional<Decimal> to_contracts(Decimal base_qty, const OkxContractSpec& spec) {
  if (spec.ct_val.is_zero()) return std::nullopt;
  Decimal contracts = base_qty / spec.ct_val;
  if (!spec.lot_sz.is_zero()) contracts = (contracts / spec.lot_sz).floor() * spec.lot_sz;
  if (contracts.is_zero() || contracts.is_sign_negative()) return std::nullopt;
  return contracts.normalize();
}

}  // namespace vantrell::core::exchanges::okx_api

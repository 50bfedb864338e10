#include "core/exchanges/bybit_api/conversions.h"

#include <algorithm>
#include <set>

#include "core/market/candle.h"

namespace vantrell::core::exchanges::bybit_api {

namespace {

std::string upper(std::string text) {
  for (auto& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

Side side_of(records::Side side) { return side == records::Side::Buy ? Side::Buy : Side::Sell; }

Decimal abs(const Decimal& d) { return d.is_sign_negative() ? -d : d; }

Symbol symbol_of(const records::Symbol& s) {
  Symbol out;
  out.symbol = s.symbol;
  out.pair = SymbolPair{upper(s.base_coin), upper(s.quote_coin)};
  out.price_precision = s.price_filter.tick_size.normalize();
  out.size_precision = s.lot_size_filter.step().normalize();
  out.contract_size = Decimal(1);
  out.min_notional = s.lot_size_filter.min_notional();
  out.trading = s.status != records::SymbolStatus::Closed;
  return out;
}

}  // namespace

std::vector<Symbol> symbols_from_instruments(const std::vector<records::Symbol>& trading,
                                             const std::vector<records::Symbol>& prelaunch,
                                             MarketType market) {
  std::vector<Symbol> out;
  for (const auto* list : {&trading, &prelaunch}) {
    for (const auto& s : *list) {
      if (market == MarketType::Futures &&
          s.contract_type != records::ContractType::LinearPerpetual) {
        continue;
      }
      Symbol built = symbol_of(s);
      if (std::find(out.begin(), out.end(), built) != out.end()) continue;
      out.push_back(std::move(built));
    }
  }
  std::stable_sort(out.begin(), out.end(), [](const Symbol& a, const Symbol& b) {
    if (a.pair.base != b.pair.base) return a.pair.base < b.pair.base;
    return a.pair.quote < b.pair.quote;
  });
  return out;
}

std::string bybit_symbol(const SymbolPair& pair) { return pair.base + pair.quote; }

std::string bybit_interval(TimeFrame time_frame) {
  switch (time_frame.unit) {
    case TimeUnit::Minute:
      return std::to_string(time_frame.interval);
    case TimeUnit::Hour:
      return std::to_string(static_cast<std::uint64_t>(time_frame.interval) * 60);
    case TimeUnit::Day:
      return "D";
    case TimeUnit::Week:
      return "W";
    case TimeUnit::Month:
      return "M";
    default:
      return "unknown";
  }
}

account::AccountOrder to_account_order(const records::AccountOrder& order) {
  account::AccountOrder out;
  const bool conditional = order.trigger_price && order.trigger_price->is_positive();
  if (conditional) {
    out.order_type = order.order_type == records::OrderType::Limit ? OrderType::StopLimit
                                                                   : OrderType::StopMarket;
    out.trigger_price = order.trigger_price;
  } else {
    out.order_type =
        order.order_type == records::OrderType::Limit ? OrderType::Limit : OrderType::Market;
  }
  if (order.order_link_id && !order.order_link_id->empty()) {
    out.client_id = *order.order_link_id;
  } else if (order.stop_order_type) {
    const std::string& kind = *order.stop_order_type;
    if (kind == "StopLoss" || kind == "PartialStopLoss") {
      out.client_id = "sl-" + order.order_id;
    } else if (kind == "TakeProfit" || kind == "PartialTakeProfit") {
      out.client_id = "tp-" + order.order_id;
    } else if (kind == "TrailingStop") {
      out.client_id = "tr-" + order.order_id;
    }
  }
  out.qty = (order.qty - order.cum_exec_qty).normalize();
  out.order_id = order.order_id;
  out.symbol = order.symbol;
  out.price = order.price;
  out.side = side_of(order.side);
  out.reduce_only = order.reduce_only;
  out.time = order.created_time;
  return out;
}

account::Balance to_balance(const records::Balance& coin) {
  account::Balance out;
  out.asset = coin.coin;
  out.available = (coin.wallet_balance - coin.locked).normalize();
  out.locked = coin.locked.normalize();
  return out;
}

account::Position to_position(const records::Position& position) {
  account::Position out;
  out.symbol = position.symbol;
  out.entry_price = position.entry_price;
  const bool short_side = position.side == records::Side::Sell;
  out.size = short_side ? -abs(position.size) : abs(position.size);
  out.unrealized_pnl = position.unrealised_pnl;
  out.side = position.position_idx == 1   ? account::PositionSide::Long
             : position.position_idx == 2 ? account::PositionSide::Short
                                          : account::PositionSide::Both;
  return out;
}

bool is_flat(const records::Position& position) {
  return position.size.is_zero() || !position.side;
}

account::AccountFill fill_from_trade(const records::AccountTrade& trade) {
  account::AccountFill out;
  out.order_id = trade.order_id;
  out.symbol = trade.symbol;
  out.price = trade.exec_price;
  out.qty = trade.exec_qty;
  out.fee = trade.exec_fee;
  out.fee_asset = trade.fee_currency;
  out.side = side_of(trade.side);
  out.time = trade.exec_time;
  return out;
}

account::AccountFill fill_from_transaction(const records::Transaction& transaction) {
  account::AccountFill out;
  out.order_id = transaction.order_id;
  out.symbol = transaction.symbol;
  out.price = transaction.trade_price;
  out.qty = transaction.qty;
  // `change` is the balance change net of the fee: the realised pnl before the fee is
  // change + fee. The fee keeps its sign (a negative fee is a rebate).
  out.pnl = transaction.change + transaction.fee;
  out.fee = transaction.fee;
  out.side = side_of(transaction.side);
  out.time = transaction.transaction_time;
  return out;
}

account::AccountFill fill_from_execution(const records::Execution& execution) {
  account::AccountFill out;
  out.order_id = execution.order_id;
  out.symbol = execution.symbol;
  out.price = execution.exec_price;
  out.qty = execution.exec_qty;
  out.pnl = execution.exec_pnl;
  out.fee = execution.exec_fee;
  out.fee_asset = execution.fee_currency;
  out.side = side_of(execution.side);
  out.time = execution.exec_time;
  return out;
}

Ticker to_ticker(const records::Ticker& ticker) {
  Ticker out;
  out.symbol = ticker.symbol;
  out.last_price = ticker.last_price.value_or(Decimal());
  out.price_change_percent =
      ticker.price24h_pcnt ? *ticker.price24h_pcnt * Decimal(100) : Decimal();
  out.quote_volume = ticker.turnover24h.value_or(Decimal());
  return out;
}

MarketTrade to_market_trade(const records::PublicTrade& trade) {
  return MarketTrade{trade.time, trade.price, trade.size, trade.side == records::Side::Sell};
}

MarketTrade to_market_trade(const records::Trade& trade) {
  return MarketTrade{trade.T, trade.p, trade.v, trade.S == records::Side::Sell};
}

Candle to_candle(const records::Kline& kline, TimeFrame time_frame) {
  market::KlineFields fields{kline.start_time, kline.open_price, kline.high_price, kline.low_price,
                             kline.close_price, kline.volume,    kline.turnover};
  auto candle = market::candle_from_kline(fields, time_frame);
  if (candle) return *candle;
  Candle fallback;
  fallback.open_time = kline.start_time;
  fallback.close_time = kline.start_time;
  fallback.open = kline.open_price;
  fallback.high = kline.high_price;
  fallback.low = kline.low_price;
  fallback.close = kline.close_price;
  fallback.volume = kline.volume;
  fallback.quote_volume = kline.turnover;
  return fallback;
}

}  // namespace vantrell::core::exchanges::bybit_api

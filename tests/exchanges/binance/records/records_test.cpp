#include <gtest/gtest.h>

#include "base/serde/serde.h"
#include "base/time/time.h"
#include "exchanges/binance/records/account.h"
#include "exchanges/binance/records/market.h"
#include "exchanges/binance/records/market_frames.h"
#include "exchanges/binance/records/ws_api.h"

namespace vantrell::exchanges::binance::records {
namespace {

Decimal dec(std::string_view s) {
  return *Decimal::from_str(s);
}
DateTime ms(std::int64_t v) {
  return *DateTime::from_timestamp_millis(v);
}

std::string error_of(const auto& r) {
  return r ? std::string("(ok)") : r.error().to_string();
}

// One fee function for every fill: valued in the quote asset where a price is known, kept in
// its own asset otherwise, and a rebate stays negative.
TEST(BinanceFillFee, ValuedInTheQuoteWhereAPriceIsKnown) {
  struct Case {
    const char* symbol;
    const char* price;
    const char* commission;
    const char* asset;
    const char* fee;
    const char* fee_asset;
  };
  const Case cases[] = {
      {"BTCUSDT", "100", "0.05", "USDT", "0.05", ""},       // the quote asset
      {"BTCUSDT", "100", "-0.012", "USDT", "-0.012", ""},   // a rebate keeps its sign
      {"BTCUSDT", "100", "0.001", "BTC", "0.1", ""},        // the base asset at the fill price
      {"BNBUSDT", "600", "0.0001", "BNB", "0.06", ""},      // BNB is this symbol's base
      {"BTCUSDT", "100", "0.0002", "BNB", "0.0002", "BNB"}, // a third asset: its own
      {"ETHBTC", "0.05", "0.00001", "BTC", "0.00001", ""},  // quote that is no dollar coin
      {"BTCUSDC", "100", "0.03", "USDT", "0.03", ""},       // dollar coin on a dollar symbol
      {"BTCUSDT", "100", "0", "", "0", ""},                 // none reported
  };
  for (const Case& c : cases) {
    const FillFee fee = fill_fee(c.symbol, dec(c.price), dec(c.commission), c.asset);
    EXPECT_EQ(fee.amount, dec(c.fee)) << c.symbol << " " << c.asset;
    EXPECT_EQ(fee.asset, c.fee_asset) << c.symbol << " " << c.asset;
  }
}

TEST(BinanceKline, ReadsTheRestRowAndTheStreamObject) {
  auto row = from_json<Kline>(
      R"([1499040000000,"0.01634790","0.80000000","0.01575800","0.01577100","148976.11427815",)"
      R"(1499644799999,"2434.19055334",308,"1756.87402397","28.46694368","0"])");
  ASSERT_TRUE(row) << row.error().to_string();
  EXPECT_EQ(row->open_time, ms(1499040000000));
  EXPECT_EQ(row->open, dec("0.01634790"));
  EXPECT_EQ(row->close_time, ms(1499644799999));
  EXPECT_EQ(row->trades, 308u);
  EXPECT_EQ(row->taker_buy_quote_asset_volume, dec("28.46694368"));

  auto eleven = from_json<Kline>(R"([1,"1","1","1","1","1",2,"1",3,"1","1"])");
  EXPECT_FALSE(eleven);

  auto object = from_json<Kline>(
      R"({"t":1,"T":2,"s":"BTCUSDT","o":"1.5","h":2,"l":"1","c":"1.7","v":"10","n":4,"x":false,)"
      R"("q":"15","V":"5","Q":"7"})");
  ASSERT_TRUE(object) << object.error().to_string();
  EXPECT_EQ(object->high, dec("2"));
  EXPECT_FALSE(object->ignore.has_value());

  auto both = from_json<Kline>(
      R"({"t":1,"open_time":1,"T":2,"o":"1","h":"1","l":"1","c":"1","v":"1","n":4,"q":"1","V":"1","Q":"1"})");
  EXPECT_NE(error_of(both).find("duplicate field `open_time`"), std::string::npos)
      << error_of(both);
}

TEST(BinanceRestRecords, DepthTickersAndTime) {
  auto book = from_json<OrderBook>(
      R"({"lastUpdateId":1027024,"E":5,"bids":[["4.00000000","431.00000000"]],"asks":[]})");
  ASSERT_TRUE(book) << book.error().to_string();
  EXPECT_EQ(book->lastUpdateId, 1027024u);
  ASSERT_EQ(book->bids.size(), 1u);
  EXPECT_EQ(book->bids[0].qty, dec("431"));
  EXPECT_TRUE(book->asks.empty());
  EXPECT_TRUE(from_json<Order>(R"({"price":"1","qty":2})"));
  EXPECT_FALSE(from_json<Order>(R"(["1","2","3"])"));

  auto price = from_json<PriceTicker>(R"({"symbol":"BTCUSDT","price":"6000.01","time":1})");
  ASSERT_TRUE(price);
  EXPECT_EQ(price->price, dec("6000.01"));
  EXPECT_NE(error_of(from_json<PriceTicker>("5")).find("struct PriceTicker"), std::string::npos);

  auto time = from_json<ServerTime>(R"({"serverTime": 1700000000000})");
  ASSERT_TRUE(time);
  EXPECT_EQ(to_rfc3339(time->serverTime), "2023-11-14T22:13:20Z");
  EXPECT_TRUE(from_json<ServerTime>("[1700000000000]"));
  EXPECT_FALSE(from_json<ServerTime>(R"({"serverTime":"1700000000000"})"));
  EXPECT_FALSE(from_json<ServerTime>(R"({"serverTime":1,"serverTime":2})"));
  EXPECT_FALSE(from_json<ServerTime>(R"({"serverTime":1},)"));

  auto trade = from_json<AggTrade>(
      R"({"a":26129,"p":"0.01633102","q":4.7,"f":1,"l":2,"T":1498793709153,"m":true,"M":true})");
  ASSERT_TRUE(trade) << trade.error().to_string();
  EXPECT_EQ(trade->q, dec("4.7"));
  EXPECT_TRUE(trade->m);
}

TEST(BinanceAccountOrder, ReadsStatusSideAndOptionalFields) {
  const char* base =
      R"({"symbol":"BTCUSDT","orderId":123,"clientOrderId":"x1","price":"100.5","origQty":"2",)"
      R"("executedQty":"0","status":"%s","side":"%s","time":1700000000000%s})";
  auto make = [&](const char* status, const char* side, const char* extra) {
    char buf[512];
    std::snprintf(buf, sizeof buf, base, status, side, extra);
    return from_json<AccountOrder>(buf);
  };
  auto order =
      make("NEW", "BUY", R"(,"type":"TAKE_PROFIT_MARKET","stopPrice":"90","reduceOnly":null)");
  ASSERT_TRUE(order) << order.error().to_string();
  EXPECT_EQ(order->status, BinanceOrderStatus::New);
  EXPECT_EQ(order->type, BinanceOrderType::TakeProfitMarket);
  EXPECT_EQ(order->stopPrice, dec("90"));
  EXPECT_FALSE(order->reduceOnly.has_value());
  EXPECT_EQ(order->clientOrderId, "x1");

  auto expired = make("EXPIRED", "SELL", R"(,"type":"LIMIT_MAKER")");
  ASSERT_TRUE(expired) << expired.error().to_string();
  EXPECT_EQ(expired->status, BinanceOrderStatus::Other);
  EXPECT_EQ(expired->type, BinanceOrderType::Other);
  EXPECT_FALSE(make("NEW", "HOLD", ""));

  auto no_time = from_json<AccountOrder>(
      R"({"symbol":"B","orderId":1,"price":"1","origQty":"1","executedQty":"0","status":"NEW","side":"BUY"})");
  EXPECT_NE(error_of(no_time).find("missing field `time`"), std::string::npos);
}

struct PublicCase {
  const char* name;
  const char* frame;
  std::size_t index;  // alternative of PublicData; 99: no match
};

TEST(BinancePublicData, ShapesAreToldApartWithoutTheEventType) {
  const PublicCase cases[] = {
      {"spot depth",
       R"({"e":"depthUpdate","E":1,"s":"BNBBTC","U":157,"u":160,"b":[["0.0024","10"]],"a":[]})", 0},
      {"futures depth",
       R"({"e":"depthUpdate","E":1,"T":2,"s":"BTCUSDT","U":157,"u":160,"pu":149,"b":[],"a":[["1","0"]]})",
       0},
      {"depth without E", R"({"s":"BNBBTC","U":157,"u":160,"b":[],"a":[]})", 0},
      {"depth without U", R"({"s":"BNBBTC","u":160,"b":[],"a":[]})", 99},
      {"depth with a 3-level", R"({"s":"B","U":1,"u":2,"b":[["1","2","3"]],"a":[]})", 99},
      {"trade",
       R"({"e":"trade","E":1,"s":"BNBBTC","t":12345,"p":"0.001","q":"100","T":123456785,"m":true,"M":true})",
       1},
      {"agg trade",
       R"({"e":"aggTrade","E":1,"s":"BNBBTC","a":12345,"p":"0.001","q":"100","f":100,"l":105,"T":123456785,"m":true,"M":true})",
       2},
      {"spot book ticker",
       R"({"u":400900217,"s":"BNBUSDT","b":"25.35190000","B":"31.21000000","a":"25.36520000","A":"40.66000000"})",
       3},
      {"futures book ticker",
       R"({"e":"bookTicker","u":400900217,"E":1,"T":2,"s":"BNBUSDT","b":"25.3519","B":"31.21","a":"25.3652","A":"40.66"})",
       3},
      {"kline",
       R"({"e":"kline","E":1,"s":"BNBBTC","k":{"t":1,"T":2,"s":"BNBBTC","i":"1m","o":"1","c":"2","h":"3","l":"0.5","v":"10","n":100,"x":false,"q":"1","V":"2","Q":"0.5","B":"0"}})",
       4},
      {"kline without n",
       R"({"e":"kline","k":{"t":1,"T":2,"o":"1","c":"2","h":"3","l":"0.5","v":"10","q":"1","V":"2","Q":"0.5"}})",
       99},
      {"mark price",
       R"({"e":"markPriceUpdate","E":1562305380000,"s":"BTCUSDT","p":"11794.15","i":"11784.62","P":"11784.25","r":"0.00038167","T":1562306400000})",
       5},
      {"string event time", R"({"e":"markPriceUpdate","E":"1","s":"BTCUSDT","p":"1","i":"1"})", 99},
      {"repeated key", R"({"s":"A","s":"B","U":1,"u":2,"b":[],"a":[]})", 99},
      {"reply", R"({"result":null,"id":1})", 99},
  };
  for (const auto& c : cases) {
    auto r = read_public_data(c.frame);
    if (c.index == 99) {
      ASSERT_FALSE(r) << c.name;
      EXPECT_TRUE(r.error().to_string().starts_with(
          "data did not match any variant of untagged enum PublicData"))
          << c.name;
    } else {
      ASSERT_TRUE(r) << c.name << ": " << r.error().to_string();
      EXPECT_EQ(r->index(), c.index) << c.name;
    }
  }
  auto spot = read_public_data(cases[0].frame);
  const auto& u = std::get<OrderBookUpdate>(*spot);
  EXPECT_FALSE(u.previous_final_update_id.has_value());
  EXPECT_EQ(u.bids.at(0).price, dec("0.0024"));
  auto futures = read_public_data(cases[1].frame);
  EXPECT_EQ(std::get<OrderBookUpdate>(*futures).previous_final_update_id, 149u);
  auto kline = read_public_data(cases[9].frame);
  EXPECT_EQ(std::get<KlineEvent>(*kline).kline.trades, 100u);
  auto ticker = read_public_data(cases[7].frame);
  EXPECT_FALSE(std::get<BookTicker>(*ticker).time.has_value());
  EXPECT_FALSE(read_public_data("{").has_value());
}

// The stream's reader takes depth updates through the hot reader and everything else (and
// every depth frame that reader declines) through the generic records: for any frame, both
// roads give the same record or the same error.
TEST(BinanceMarketFrames, TheHotReaderGivesWhatTheRecordsGive) {
  const char* frames[] = {
      R"({"e":"depthUpdate","E":1,"s":"BNBBTC","U":157,"u":160,"b":[["0.0024","10"]],"a":[]})",
      R"({"e":"depthUpdate","E":1,"T":2,"s":"BTCUSDT","U":157,"u":160,"pu":149,"b":[],"a":[["1","0"]]})",
      R"({"e":"depthUpdate","E":1700000000000,"s":"BTCUSDT","U":1001,"u":1005,"b":[["64967.64","0.37978000"],["64956.09","0.00000000"]],"a":[["65001.10","1.50000000"],["65002.00","2"]]})",
      R"(  {"a":[["2","3"]],"b":[["1","2"]],"u":9,"U":8,"s":"X","E":5,"e":"depthUpdate"}  )",
      R"({"e":"depthUpdate","E":null,"s":"B","U":1,"u":2,"b":[],"a":[]})",
      R"({"e":"depthUpdate","E":18446744073709551615,"s":"B","U":1,"u":2,"b":[],"a":[]})",
      R"({"e":"depthUpdate","E":-1,"s":"B","U":1,"u":2,"b":[],"a":[]})",
      R"({"e":"depthUpdate","E":1,"s":"B","U":-1,"u":2,"b":[],"a":[]})",
      R"({"e":"depthUpdate","E":1,"s":"B","U":1.5,"u":2,"b":[],"a":[]})",
      R"({"e":"depthUpdate","E":1,"s":"B","U":1,"u":2,"b":[[1.5,"2"]],"a":[]})",
      R"({"e":"depthUpdate","E":1,"s":"B","U":1,"u":2,"b":[["1","2","3"]],"a":[]})",
      R"({"e":"depthUpdate","E":1,"s":"B","U":1,"u":2,"b":[["1"]],"a":[]})",
      R"({"e":"depthUpdate","E":1,"s":"B","U":1,"u":2,"b":[["x","2"]],"a":[]})",
      R"({"e":"depthUpdate","E":1,"s":"B","U":1,"u":2,"b":[["\u0031","2"]],"a":[]})",
      R"({"e":"depthUpdate","e":"depthUpdate","E":1,"s":"B","U":1,"u":2,"b":[],"a":[]})",
      R"({"e":"depthUpdate","E":1,"s":"B","s":"C","U":1,"u":2,"b":[],"a":[]})",
      R"({"e":"depthUpdate","E":1,"s":"B","U":1,"u":2,"b":[],"a":[],"x":{"y":[1,2]}})",
      R"({"e":"depthUpdate","E":1,"T":"2","s":"B","U":1,"u":2,"b":[],"a":[]})",
      R"({"e":"depthUpdate","E":1,"s":"B","U":1,"u":2,"b":[],"a":[]} x)",
      R"({"e":"depthUpdate","E":1,"s":"B","U":1,"u":2,"b":[],"a":[])",
      R"({"e":"depthUpdate","E":1,"s":"B","u":2,"b":[],"a":[]})",
      R"({"s":"BNBBTC","U":157,"u":160,"b":[],"a":[]})",
      R"({"e":"trade","E":1,"s":"BNBBTC","t":12345,"p":"0.001","q":"100","T":123456785,"m":true,"M":true})",
      R"({"e":"aggTrade","E":1,"s":"BNBBTC","a":12345,"p":"0.001","q":"100","f":100,"l":105,"T":123456785,"m":true,"M":true})",
      R"({"e":"aggTrade","E":1700000000001,"a":5,"s":"BTCUSDT","p":"64967.60","q":"0.010","nq":"0.010","f":100,"l":105,"T":1700000000000,"m":false})",
      R"({"e":"aggTrade","s":"B","p":"1","q":"2","f":1,"l":2,"T":0,"m":true})",
      R"({"e":"aggTrade","E":1,"s":"BC","a":1,"p":"1.50","q":"2","f":1,"l":2,"T":3,"m":true})",
      R"({"e":"aggTrade","E":1,"s":"B","a":1,"p":1.5,"q":"2","f":1,"l":2,"T":3,"m":true})",
      R"({"e":"aggTrade","E":1,"s":"B","a":1,"p":"x","q":"2","f":1,"l":2,"T":3,"m":true})",
      R"({"e":"aggTrade","E":1,"s":"B","a":1,"p":"1","q":"2","f":1,"l":2,"T":-3,"m":true})",
      R"({"e":"aggTrade","E":1,"s":"B","a":1,"p":"1","q":"2","f":1,"l":2,"T":18446744073709551615,"m":true})",
      R"({"e":"aggTrade","E":1,"s":"B","a":1,"p":"1","q":"2","f":1,"l":2,"T":9223372036854775807,"m":true})",
      R"({"e":"aggTrade","E":1,"s":"B","a":1,"p":"1","q":"2","f":1,"l":2,"T":3.5,"m":true})",
      R"({"e":"aggTrade","E":1,"s":"B","a":1,"p":"1","q":"2","f":-1,"l":2,"T":3,"m":true})",
      R"({"e":"aggTrade","E":1,"s":"B","a":1,"p":"1","q":"2","f":1,"l":2,"T":3,"m":1})",
      R"({"e":"aggTrade","E":1,"s":"B","a":1,"p":"1","q":"2","f":1,"l":2,"T":3,"m":true,"M":"x"})",
      R"({"e":"aggTrade","E":"1","s":"B","a":1,"p":"1","q":"2","f":1,"l":2,"T":3,"m":true})",
      R"({"e":"aggTrade","E":1,"s":"B","a":1,"p":"1","q":"2","f":1,"T":3,"m":true})",
      R"({"e":"aggTrade","E":1,"s":"B","a":1,"p":"1","q":"2","f":1,"l":2,"T":3})",
      R"({"e":"aggTrade","E":1,"s":"B","s":"C","a":1,"p":"1","q":"2","f":1,"l":2,"T":3,"m":true})",
      R"({"e":"aggTrade","E":1,"s":"B","a":1,"p":"1","q":"2","f":1,"l":2,"T":3,"m":true,"t":7})",
      R"({"e":"aggTrade","E":1,"s":"B","a":1,"p":"1","q":"2","f":1,"l":2,"T":3,"m":true,"U":1,"u":2,"b":[],"a":[]})",
      R"({"e":"aggTrade","E":1,"s":"B","a":1,"p":"1","q":"2","f":1,"l":2,"T":3,"m":true,"x":null})",
      R"({"e":"aggTrade","E":1,"s":"B","a":1,"p":"1","q":"2","f":1,"l":2,"T":3,"m":true} x)",
      R"({"e":"aggTrade","E":1,"s":"B","a":1,"p":"1","q":"2","f":1,"l":2,"T":3,"m":true)",
      R"({"e":"aggTrade","e":"trade","s":"B","p":"1","q":"2","f":1,"l":2,"T":3,"m":true})",
      R"(  {"m":true,"T":3,"l":2,"f":1,"q":"2","p":"1","s":"B","e":"aggTrade"}  )",
      R"({"e":"markPriceUpdate","E":1,"s":"BTCUSDT","p":"11794.15","i":"11784.62","P":"11784.25","r":"0.00038167","T":1562306400000})",
      R"({"result":null,"id":1})",
      R"({"code":-1121,"msg":"Invalid symbol.","id":2})",
      "",
      "pong",
  };
  MarketFrameReader reader;
  for (const char* frame : frames) {
    const auto hot = reader.read_public_data(frame);
    const auto generic = read_public_data(frame);
    ASSERT_EQ(hot.has_value(), generic.has_value()) << frame;
    if (generic) {
      EXPECT_TRUE(*hot == *generic) << frame;
    } else {
      EXPECT_EQ(hot.error().to_string(), generic.error().to_string()) << frame;
    }
    const auto hot_message = reader.read_message(frame);
    const auto generic_message = from_json<MarketWsMessage>(frame);
    ASSERT_EQ(hot_message.has_value(), generic_message.has_value()) << frame;
    if (generic_message) {
      EXPECT_TRUE(*hot_message == *generic_message) << frame;
    } else {
      EXPECT_EQ(hot_message.error().to_string(), generic_message.error().to_string()) << frame;
    }
  }
  // A frame read after a longer one keeps nothing of it, also when the longer one's lists
  // were given back for reuse.
  auto big = reader.read_public_data(frames[2]);
  auto small = reader.read_public_data(frames[0]);
  ASSERT_TRUE(big && small);
  EXPECT_TRUE(*small == *read_public_data(frames[0]));
  reader.recycle(std::move(*big));
  auto reused = reader.read_public_data(frames[1]);
  ASSERT_TRUE(reused);
  EXPECT_TRUE(*reused == *read_public_data(frames[1]));
  EXPECT_GE(std::get<OrderBookUpdate>(*reused).asks.capacity(), 2u);  // the big frame's list
  // The aggregated trades the hot reader takes are read whole.
  const auto trade = reader.read_public_data(frames[24]);
  ASSERT_TRUE(trade && std::holds_alternative<MarketAggTrade>(*trade));
  const auto& agg = std::get<MarketAggTrade>(*trade);
  EXPECT_EQ(agg.symbol, "BTCUSDT");
  EXPECT_EQ(agg.price.to_string(), "64967.60");
  EXPECT_EQ(agg.time.timestamp_millis(), 1700000000000);
  EXPECT_FALSE(agg.buyer_is_maker);
  EXPECT_EQ(agg.first_trade_id, 100u);
  EXPECT_EQ(agg.last_trade_id, 105u);
}

// The shared trade reader takes the plain frames itself (the stream reader's fast road is
// really taken) and declines the rest.
TEST(BinanceMarketFrames, TheTradeReaderTakesPlainFramesOnly) {
  exchange_core::TradeFrameReader reader({.event = "aggTrade",
                                          .ids = {"f", "l"},
                                          .skipped_numbers = {"E", "a"},
                                          .skipped_bools = {"M"},
                                          .skipped_strings = {"nq"}});
  exchange_core::TradeFrame trade;
  ASSERT_TRUE(reader.read(
      R"({"e":"aggTrade","E":1,"s":"BNB\u0042TC","a":12345,"p":"0.00100","q":"100","f":100,"l":105,"T":123456785,"m":true,"M":true})",
      trade));
  EXPECT_EQ(trade.symbol, "BNBBTC");
  EXPECT_EQ(trade.price.to_string(), "0.00100");
  EXPECT_EQ(trade.qty, dec("100"));
  EXPECT_EQ(trade.time, 123456785u);
  EXPECT_TRUE(trade.buyer_is_maker);
  EXPECT_EQ(trade.ids[0], 100u);
  EXPECT_EQ(trade.ids[1], 105u);
  ASSERT_TRUE(reader.read(
      R"({"m":false,"T":3,"l":2,"f":1,"nq":"2","q":"2","p":"1","s":"B","e":"aggTrade"})", trade));
  EXPECT_FALSE(trade.buyer_is_maker);
  for (const char* declined : {
           R"({"e":"trade","s":"B","p":"1","q":"2","f":1,"l":2,"T":3,"m":true})",
           R"({"e":"aggTrade","s":"B","p":"1","q":"2","f":1,"T":3,"m":true})",
           R"({"e":"aggTrade","s":"B","p":1,"q":"2","f":1,"l":2,"T":3,"m":true})",
           R"({"e":"aggTrade","s":"B","p":"1","q":"2","f":1,"l":2,"T":3,"m":true,"t":1})",
           R"({"e":"aggTrade","s":"B","p":"1","q":"2","f":1,"f":1,"l":2,"T":3,"m":true})",
           R"({"e":"aggTrade","s":"B","p":"1","q":"2","f":1,"l":2,"T":3,"m":true} 1)",
           R"([1])",
       }) {
    EXPECT_FALSE(reader.read(declined, trade)) << declined;
  }
}

TEST(BinanceWsResponse, PayloadIsDecidedByTheFirstKey) {
  auto ack = from_json<WsResponse>(R"({"result":null,"id":null})");
  ASSERT_TRUE(ack) << ack.error().to_string();
  EXPECT_TRUE(std::holds_alternative<ResponseResult>(ack->payload));
  EXPECT_FALSE(ack->id.has_value());

  auto err = from_json<WsResponse>(
      R"({"id":"a","status":400,"error":{"code":-1121,"msg":"Invalid symbol."}})");
  ASSERT_TRUE(err);
  EXPECT_EQ(server_error_text(std::get<ServerResponse>(err->payload)),
            "-1121. Msg: Invalid symbol.");
  EXPECT_EQ(err->status, 400u);
  auto arr = from_json<WsResponse>(R"({"id":"a","error":[-2011,"Unknown order sent."]})");
  ASSERT_TRUE(arr);
  EXPECT_EQ(std::get<ServerResponse>(arr->payload).code, -2011);

  auto first_error = from_json<WsResponse>(R"({"error":{"code":1,"msg":"m"},"result":{}})");
  ASSERT_TRUE(first_error);
  EXPECT_TRUE(std::holds_alternative<ServerResponse>(first_error->payload));
  auto first_result = from_json<WsResponse>(R"({"result":{},"error":{"code":1,"msg":"m"}})");
  ASSERT_TRUE(first_result);
  EXPECT_TRUE(std::holds_alternative<ResponseResult>(first_result->payload));

  EXPECT_FALSE(from_json<WsResponse>(R"({"result":null,"id":1})"));
  EXPECT_TRUE(error_of(from_json<WsResponse>(R"({"id":"x"})"))
                  .starts_with("no variant of enum ResponsePayload found in flattened data"));
  EXPECT_FALSE(from_json<WsResponse>(R"({"id":"x","id":"y","result":1})"));
  EXPECT_FALSE(from_json<WsResponse>(R"({"status":-1,"result":1})"));

  auto msg = from_json<MarketWsMessage>(R"({"result":null,"id":null})");
  ASSERT_TRUE(msg);
  EXPECT_EQ(msg->index(), 1u);
  auto bad = from_json<MarketWsMessage>(R"({"result":null,"id":1})");
  ASSERT_FALSE(bad);
  EXPECT_TRUE(bad.error().to_string().starts_with(
      "data did not match any variant of untagged enum WsMessage"));
}

}  // namespace
}  // namespace vantrell::exchanges::binance::records

#include "exchanges/binance/records/user_data.h"

namespace vantrell::exchanges::binance::records {
namespace {

TEST(BinanceSpotUserData, EventsByKind) {
  auto unknown = from_json<UserDataEvent>(
      R"({"subscriptionId":0,"event":{"e":"someOtherKind","E":1,"d":"1.0"}})");
  ASSERT_TRUE(unknown) << unknown.error().to_string();
  EXPECT_TRUE(std::holds_alternative<UnknownEvent>(unknown->event));

  const char* report =
      R"({"event":{"e":"executionReport","E":1,"s":"BTCUSDT","c":"lb-1","S":"SELL","o":"LIMIT_MAKER",)"
      R"("q":1.5,"p":"100.5","X":"EXPIRED","i":18446744073709551615,"l":"0","z":"0","L":"0.00000000",)"
      R"("n":"0.05","N":"USDT","T":1700000000000,"M":true}})";
  auto exec = from_json<UserDataEvent>(report);
  ASSERT_TRUE(exec) << exec.error().to_string();
  const auto& u = std::get<OrderUpdate>(exec->event);
  EXPECT_EQ(u.order_type, BinanceOrderType::Other);
  EXPECT_EQ(u.status, BinanceOrderStatus::Other);
  EXPECT_EQ(u.order_id, 18446744073709551615u);
  EXPECT_EQ(u.qty, *Decimal::from_str("1.5"));
  EXPECT_FALSE(u.realized_pnl.has_value());
  EXPECT_EQ(u.commission_asset, "USDT");

  EXPECT_FALSE(from_json<UserDataEvent>(R"({"event":{"e":"executionReport","s":"B","S":"buy"}})"));
  auto no_time = from_json<UserDataEvent>(
      R"({"event":{"e":"executionReport","s":"B","S":"BUY","o":"LIMIT","q":"1","l":"0","p":"1","L":"0","X":"NEW","i":1,"z":"0"}})");
  ASSERT_FALSE(no_time);
  EXPECT_THAT(no_time.error().to_string(), ::testing::HasSubstr("missing field `T`"));
  EXPECT_FALSE(from_json<UserDataEvent>(R"({"other":1})"));

  auto short_form = from_json<UserDataEvent>(
      R"({"event":{"e":"outboundAccountPosition","E":1,"B":[{"a":"USDT","f":"10.5","l":"0"}]}})");
  auto long_form = from_json<UserDataEvent>(
      R"({"event":{"e":"outboundAccountPosition","balances":[{"asset":"USDT","free":"10.5","locked":"0"}]}})");
  ASSERT_TRUE(short_form && long_form);
  EXPECT_EQ(*short_form, *long_form);

  auto list = from_json<UserDataEvent>(
      R"({"event":{"e":"listStatus","s":"BTCUSDT","g":-1,"c":"OCO","l":"EXEC_STARTED","L":"EXECUTING"}})");
  ASSERT_TRUE(list) << list.error().to_string();
  const auto& l = std::get<OcoListStatus>(list->event);
  EXPECT_EQ(l.order_list_id, -1);
  EXPECT_TRUE(l.orders.empty());
  EXPECT_FALSE(l.list_client_order_id.has_value());
}

TEST(BinanceFuturesUserData, EventsByKind) {
  auto account = from_json<futures::UserDataWrapper>(
      R"({"e":"ACCOUNT_UPDATE","E":1,"T":2,"a":{"m":"ORDER","B":[{"a":"USDT","wb":"10","cw":"9","bc":"0"}],)"
      R"("P":[{"s":"BTCUSDT","pa":"-0.5","ep":"100","cr":"0","up":"0","mt":"cross","iw":"0","ps":"BOTH"}]}})");
  ASSERT_TRUE(account) << account.error().to_string();
  const auto& a = std::get<futures::AccountUpdateEvent>(*account).update_data;
  EXPECT_EQ(a.positions.at(0).pa, *Decimal::from_str("-0.5"));
  EXPECT_FALSE(from_json<futures::UserDataWrapper>(
      R"({"e":"ACCOUNT_UPDATE","a":{"B":[],"P":[]},"update_data":{"B":[],"P":[]}})"));

  auto expired =
      from_json<futures::UserDataWrapper>(R"({"e":"listenKeyExpired","E":1,"listenKey":"abc"})");
  ASSERT_TRUE(expired);
  EXPECT_TRUE(std::holds_alternative<futures::ListenKeyExpiredEvent>(*expired));
  auto other = from_json<futures::UserDataWrapper>(R"({"e":"MARGIN_CALL","E":1,"p":[1]})");
  ASSERT_TRUE(other);
  EXPECT_TRUE(std::holds_alternative<UnknownEvent>(*other));
  auto missing = from_json<futures::UserDataWrapper>(R"({"E":1})");
  ASSERT_FALSE(missing);
  EXPECT_THAT(missing.error().to_string(), ::testing::HasSubstr("missing field `e`"));

  auto algo = from_json<futures::UserDataWrapper>(
      R"({"e":"ALGO_UPDATE","o":{"caid":"sl-1","aid":42,"s":"BTCUSDT","S":"SELL","o":"STOP_MARKET","X":"NEW","tp":"90","R":true}})");
  ASSERT_TRUE(algo) << algo.error().to_string();
  EXPECT_EQ(std::get<futures::AlgoUpdateEvent>(*algo).o.aid, 42u);
  EXPECT_FALSE(from_json<futures::UserDataWrapper>(
      R"({"e":"ALGO_UPDATE","o":{"aid":42,"s":"B","S":"SELL","o":"X","X":"NEW","R":"true"}})"));
}

}  // namespace
}  // namespace vantrell::exchanges::binance::records

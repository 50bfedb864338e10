#include <fmt/format.h>
#include <gtest/gtest.h>

#include "base/serde/serde.h"
#include "exchanges/bybit/records/account.h"
#include "exchanges/bybit/records/market.h"
#include "exchanges/bybit/records/ws.h"

namespace {

using namespace vantrell::exchanges::bybit::records;
using vantrell::Decimal;
using vantrell::from_json;
using vantrell::JsonValue;

Decimal dec(std::string_view s) { return *Decimal::from_str(s); }

// The page's records, or none when `result` fell to the generic value (the call then fails).
template <class T>
std::optional<std::vector<T>> page(std::string_view list) {
  auto r = from_json<Response<ResponseList<T>>>(
      fmt::format(R"({{"retCode":0,"retMsg":"OK","result":{{"list":{}}},"time":1}})", list));
  EXPECT_TRUE(r) << list << ": " << r.error().to_string();
  if (!r) return std::nullopt;
  if (auto* p = std::get_if<ResponseList<T>>(&r->result)) return p->list;
  return std::nullopt;
}

TEST(BybitEnvelope, KeysAndResultForms) {
  EXPECT_FALSE(from_json<Response<ResponseList<Ticker>>>(R"({"retCode":0,"retMsg":""})"));
  EXPECT_FALSE(from_json<Response<ResponseList<Ticker>>>(R"({"retCode":-1,"retMsg":"","result":{}})"));
  EXPECT_FALSE(from_json<Response<ResponseList<Ticker>>>(R"({"retCode":0,"retMsg":"","result":{}} x)"));
  auto other = from_json<Response<ResponseList<Ticker>>>(R"({"retCode":0,"retMsg":"m","result":{}})");
  ASSERT_TRUE(other);
  EXPECT_TRUE(std::holds_alternative<JsonValue>(other->result));
  auto null = from_json<Response<ResponseList<Ticker>>>(R"({"retCode":10001,"retMsg":"m","result":null})");
  ASSERT_TRUE(null);
  EXPECT_EQ(null->ret_code, 10001u);
  EXPECT_TRUE(std::holds_alternative<JsonValue>(null->result));
  auto cursor = from_json<Response<ResponseList<Ticker>>>(
      R"({"retCode":0,"retMsg":"","result":{"list":[],"nextPageCursor":"abc"}})");
  ASSERT_TRUE(cursor);
  EXPECT_EQ(std::get<0>(cursor->result).next_page_cursor, "abc");
}

TEST(BybitMarketRecords, TickersReadTheirOptionalTexts) {
  auto t = page<Ticker>(
      R"([{"symbol":"BTCUSDT","lastPrice":"","price24hPcnt":"-0.05","bid1Price":"1.5e-5",
          "nextFundingTime":"1700000000000","markPrice":"1"}])");
  ASSERT_TRUE(t);
  ASSERT_EQ(t->size(), 1u);
  EXPECT_EQ((*t)[0].last_price, std::nullopt);
  EXPECT_EQ((*t)[0].price24h_pcnt, dec("-0.05"));
  EXPECT_EQ((*t)[0].bid1_price, dec("0.000015"));
  EXPECT_EQ((*t)[0].next_funding_time->timestamp_millis(), 1700000000000);
  for (std::string_view bad :
       {R"([{"lastPrice":"1"}])", R"([{"symbol":"A","bid1Price":27000}])",
        R"([{"symbol":"A","bid1Price":"abc"}])", R"([{"symbol":"A","nextFundingTime":"soon"}])",
        R"([{"symbol":"A","lastPrice":"1","lastPrice":"2"}])"}) {
    EXPECT_EQ(page<Ticker>(bad), std::nullopt) << bad;
  }
}

TEST(BybitMarketRecords, InstrumentsTellTheLotSizeForms) {
  auto s = page<Symbol>(R"([
    {"symbol":"BTCUSDT","baseCoin":"BTC","quoteCoin":"USDT","status":"Trading",
     "priceFilter":{"tickSize":"0.01"},"lotSizeFilter":{"basePrecision":"0.000001","minOrderAmt":"1"}},
    {"symbol":"ETHUSDT","baseCoin":"ETH","quoteCoin":"USDT","status":"PreLaunch","contractType":"LinearFutures",
     "priceFilter":{"tickSize":"0.1"},"lotSizeFilter":{"qtyStep":"0.01","minNotionalValue":"5"}}])");
  ASSERT_TRUE(s);
  ASSERT_EQ(s->size(), 2u);
  EXPECT_TRUE(std::holds_alternative<LotSizeSpotFilter>((*s)[0].lot_size_filter));
  EXPECT_EQ((*s)[0].contract_type, std::nullopt);
  EXPECT_TRUE(std::holds_alternative<LotSizeFuturesFilter>((*s)[1].lot_size_filter));
  EXPECT_EQ((*s)[1].lot_size_filter.step(), dec("0.01"));
  EXPECT_EQ((*s)[1].contract_type, ContractType::LinearFutures);
  EXPECT_EQ(page<Symbol>(R"([{"symbol":"X","baseCoin":"X","quoteCoin":"Y","status":"Trading",
      "priceFilter":{"tickSize":"1"},"lotSizeFilter":{"maxOrderQty":"1"}}])"),
            std::nullopt);
}

TEST(BybitMarketRecords, TextOnlyDecimalsAndMillisecondTexts) {
  EXPECT_TRUE(page<RiskLimitTier>(R"([{"id":1,"symbol":"A","riskLimitValue":"1","maxLeverage":"12.5"}])"));
  for (std::string_view bad :
       {R"([{"id":1,"symbol":"A","riskLimitValue":"1","maxLeverage":12.5}])",
        R"([{"id":1,"symbol":"A","riskLimitValue":"1","maxLeverage":""}])",
        R"([{"id":"1","symbol":"A","riskLimitValue":"1","maxLeverage":"1"}])"}) {
    EXPECT_EQ(page<RiskLimitTier>(bad), std::nullopt) << bad;
  }
  auto trades = page<PublicTrade>(R"([{"price":"1.5e-5","size":"1","side":"Sell","time":"-1","x":1}])");
  ASSERT_TRUE(trades);
  EXPECT_EQ((*trades)[0].price, dec("0.000015"));
  EXPECT_EQ((*trades)[0].time.timestamp_millis(), -1);
  EXPECT_EQ(page<PublicTrade>(R"([{"price":"1","size":"1","side":"buy","time":"1"}])"), std::nullopt);
  EXPECT_EQ(page<PublicTrade>(R"([{"price":"1","size":"1","side":"Buy","time":1}])"), std::nullopt);

  auto kline = from_json<Kline>(R"(["1700000000000","1",2,"3","4","5","6"])");
  ASSERT_TRUE(kline) << kline.error().to_string();
  EXPECT_EQ(kline->high_price, dec("2"));
  EXPECT_FALSE(from_json<Kline>(R"(["1700000000000","1","2","3","4","5"])"));
  auto bad_time = from_json<Kline>(R"(["","1","2","3","4","5","6"])");
  ASSERT_FALSE(bad_time);
  EXPECT_NE(bad_time.error().to_string().find("Expected string with numeric milliseconds"),
            std::string::npos)
      << bad_time.error().to_string();
  auto far = from_json<Kline>(R"(["9223372036854775807","1","2","3","4","5","6"])");
  ASSERT_FALSE(far);
  EXPECT_NE(far.error().to_string().find("Invalid timestamp (milliseconds)"), std::string::npos);
}

TEST(BybitAccountRecords, PositionsAndOrders) {
  auto p = page<Position>(R"([{"symbol":"BTCUSDT","side":"","size":"0","positionValue":"0",
      "avgPrice":"100","unrealisedPnl":"-1","extra":{"a":[1]}}])");
  ASSERT_TRUE(p);
  EXPECT_EQ((*p)[0].entry_price, dec("100"));
  EXPECT_EQ((*p)[0].side, std::nullopt);
  EXPECT_EQ((*p)[0].position_idx, 0);
  for (std::string_view bad :
       {R"([{"symbol":"A","side":"Buy","size":"1","positionValue":"1","avgPrice":"1","entryPrice":"1","unrealisedPnl":"0"}])",
        R"([{"symbol":"A","side":"buy","size":"1","positionValue":"1","entryPrice":"1","unrealisedPnl":"0"}])",
        R"([{"symbol":"A","side":"Buy","size":"1","positionValue":"1","entryPrice":"1","unrealisedPnl":"0","positionIdx":"1"}])",
        R"([{"symbol":"A","side":"Buy","size":"1","positionValue":"","entryPrice":"1","unrealisedPnl":"0"}])"}) {
    EXPECT_EQ(page<Position>(bad), std::nullopt) << bad;
  }
  const std::string order =
      R"({"orderLinkId":"","symbol":"BTCUSDT","orderId":"1","side":"Buy","orderType":"Limit",
         "price":"10","qty":"2","cumExecQty":"0","orderStatus":"New","reduceOnly":false,
         "createdTime":"1700000000000","triggerPrice":"","stopOrderType":""})";
  auto o = page<AccountOrder>("[" + order + "]");
  ASSERT_TRUE(o);
  EXPECT_EQ((*o)[0].order_link_id, "");
  EXPECT_EQ((*o)[0].trigger_price, std::nullopt);
  EXPECT_EQ((*o)[0].stop_order_type, std::nullopt);
  EXPECT_EQ((*o)[0].closed_pnl, Decimal());
  std::string zero_trigger = order;
  zero_trigger.replace(zero_trigger.find(R"("triggerPrice":"")"), 17, R"("triggerPrice":"0")");
  EXPECT_EQ((*page<AccountOrder>("[" + zero_trigger + "]"))[0].trigger_price, dec("0"));
  std::string bad_status = order;
  bad_status.replace(bad_status.find("\"New\""), 5, "\"Open\"");
  EXPECT_EQ(page<AccountOrder>("[" + bad_status + "]"), std::nullopt);
}

TEST(BybitAccountRecords, HistoryEntriesAndTheirEnums) {
  auto t = page<AccountTrade>(R"([{"symbol":"A","execType":"Funding","side":"Buy","orderId":"1",
      "execTime":"1","execPrice":"1","execQty":"1"},{"symbol":"A","execType":"Trade","side":"Sell",
      "orderId":"2","execTime":"2","execPrice":"0.5","execQty":"1","execFee":"-0.01"}])");
  ASSERT_TRUE(t);
  EXPECT_EQ((*t)[0].exec_type, ExecType::Other);
  EXPECT_EQ((*t)[1].exec_fee, dec("-0.01"));
  auto x = page<Transaction>(R"([{"symbol":"A","side":"Buy","orderId":"","transactionTime":"1",
      "type":"SETTLEMENT","change":"-0.0123","qty":"0","tradePrice":"0","fee":"0"}])");
  ASSERT_TRUE(x);
  EXPECT_EQ((*x)[0].type, TransactionType::Settlement);
  EXPECT_EQ(page<Transaction>(R"([{"symbol":"A","side":"Buy","orderId":"","transactionTime":"1",
      "type":"FUNDING","change":"1","qty":"0","tradePrice":"0","fee":"0"}])"),
            std::nullopt);
}

TEST(BybitRequestBodies, WrittenCompactInKeyOrder) {
  TradingStopRequest tp;
  tp.symbol = "BTCUSDT";
  tp.tpsl_mode = TpslMode::Full;
  tp.take_profit = dec("0.10");
  tp.tp_trigger_by = TriggerBy::LastPrice;
  tp.tp_order_type = OrderType::Market;
  EXPECT_EQ(vantrell::to_json(tp),
            R"({"category":"linear","symbol":"BTCUSDT","positionIdx":0,"tpslMode":"Full","takeProfit":"0.10","tpTriggerBy":"LastPrice","tpOrderType":"Market"})");
}

TEST(BybitWsRecords, CommandFrames) {
  EXPECT_EQ(write_request(ping_request()), R"({"op":"ping"})");
  EXPECT_EQ(write_request(new_request(RequestOp::Subscribe, {})), R"({"op":"subscribe"})");
  EXPECT_EQ(write_request(new_request(RequestOp::Subscribe, {"orderbook.1000.BTCUSDT"})),
            R"({"op":"subscribe","args":["orderbook.1000.BTCUSDT"]})");
  WsRequest cmd = new_request(RequestOp::OrderCancel, {});
  cmd.req_id = "r1";
  cmd.header = RequestHeader{"1700000000000", "5000"};
  EXPECT_EQ(write_request(cmd),
            R"({"reqId":"r1","header":{"X-BAPI-TIMESTAMP":"1700000000000","X-BAPI-RECV-WINDOW":"5000"},"op":"order.cancel"})");
}

TEST(BybitWsRecords, PublicFramesByShape) {
  auto book = from_json<WsResponse<PublicDataExt>>(
      R"({"topic":"orderbook.1000.BTCUSDT","type":"snapshot","ts":1,"data":{"s":"BTCUSDT","b":[["1.5","2"]],"a":[],"u":5,"seq":9}})");
  ASSERT_TRUE(book);
  const auto& ext = std::get<PublicDataExt>(*book);
  EXPECT_EQ(ext.type, MessageType::Snapshot);
  EXPECT_EQ(std::get<OrderBook>(ext.data).u, 5u);
  EXPECT_EQ(std::get<OrderBook>(ext.data).b.size(), 1u);
  auto trades = from_json<WsResponse<PublicDataExt>>(
      R"({"topic":"publicTrade.BTCUSDT","type":"snapshot","ts":1,"data":[{"T":1,"s":"BTCUSDT","S":"Buy","v":"0.1","p":"100","i":"x"}]})");
  ASSERT_TRUE(trades);
  EXPECT_EQ(std::get<std::vector<Trade>>(std::get<PublicDataExt>(*trades).data).size(), 1u);
  auto string_u = from_json<WsResponse<PublicDataExt>>(
      R"({"type":"delta","ts":1,"data":{"b":[],"a":[],"u":"5"}})");
  ASSERT_TRUE(string_u);
  EXPECT_FALSE(std::holds_alternative<PublicDataExt>(*string_u) &&
               std::holds_alternative<OrderBook>(std::get<PublicDataExt>(*string_u).data));
  auto pong = from_json<WsResponse<PublicDataExt>>(
      R"({"success":true,"ret_msg":"pong","conn_id":"x","op":"ping"})");
  ASSERT_TRUE(pong);
  EXPECT_EQ(std::get<Operation>(*pong).op, OperationOp::Ping);
  auto create = from_json<WsResponse<PublicDataExt>>(R"({"op":"order.create"})");
  ASSERT_TRUE(create);
  EXPECT_TRUE(std::holds_alternative<JsonValue>(*create));
}

TEST(BybitWsRecords, TradeRepliesAndPrivateTopics) {
  auto ok = from_json<WsResponse<TradeResponse>>(
      R"({"reqId":"a","retCode":0,"retMsg":"OK","op":"order.create","data":{"orderId":"1","orderLinkId":"x"},"header":{}})");
  ASSERT_TRUE(ok);
  EXPECT_EQ(std::get<OrderData>(std::get<TradeResponse>(*ok).data).order_id, "1");
  auto failed = from_json<WsResponse<TradeResponse>>(
      R"({"retCode":110017,"retMsg":"no","op":"order.cancel","data":{}})");
  ASSERT_TRUE(failed);
  EXPECT_TRUE(std::holds_alternative<EmptyData>(std::get<TradeResponse>(*failed).data));
  EXPECT_EQ(std::get<TradeResponse>(*failed).req_id, std::nullopt);
  auto auth = from_json<WsResponse<TradeResponse>>(R"({"op":"auth","success":false,"retMsg":"bad"})");
  ASSERT_TRUE(auth);
  EXPECT_EQ(std::get<Operation>(*auth).success, false);

  auto data_first = from_json<WsResponse<PrivateData>>(
      R"({"id":"1","data":[],"topic":"execution","creationTime":1})");
  ASSERT_TRUE(data_first);
  EXPECT_EQ(std::get<PrivateData>(*data_first).index(), 1u);
  for (std::string_view unknown :
       {R"({"topic":"order.linear","data":[]})", R"({"topic":"Order","data":[]})",
        R"({"topic":"order","data":{}})", R"({"topic":"order","topic":"order","data":[]})"}) {
    auto r = from_json<WsResponse<PrivateData>>(unknown);
    ASSERT_TRUE(r) << unknown;
    EXPECT_TRUE(std::holds_alternative<JsonValue>(*r)) << unknown;
  }
}

TEST(BybitWsRecords, TheDirectDepthRoadReadsWhatTheUnionReads) {
  for (std::string_view frame :
       {R"({"topic":"orderbook.1000.BTCUSDT","type":"delta","ts":1,"data":{"s":"BTCUSDT","b":[["1","2"]],"a":[],"u":6,"seq":1},"cts":0})",
        R"({"topic":"orderbook.1000.BTCUSDT","type":"snapshot","ts":1,"data":{"b":[],"a":[],"u":"6"}})",
        R"({"topic":"orderbook.1000.BTCUSDT","ts":1,"data":{"b":[],"a":[],"u":6}})",
        R"({"topic":"publicTrade.BTCUSDT","type":"snapshot","ts":1,"data":[]})",
        R"({"success":true,"op":"subscribe","ret_msg":"orderbook.1000.X"})", "not json"}) {
    auto direct = read_public_frame(frame);
    auto generic = from_json<WsResponse<PublicDataExt>>(frame);
    ASSERT_EQ(direct.has_value(), generic.has_value()) << frame;
    if (direct) {
      EXPECT_TRUE(*direct == *generic) << frame;
    }
  }
}

}  // namespace

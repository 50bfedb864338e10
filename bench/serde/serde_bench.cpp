// Serialization throughput: a 100,000-entry record list in MessagePack, and a depth update
// frame read through the JSON value tree.
#include <benchmark/benchmark.h>

#include <boost/describe.hpp>
#include <string>
#include <vector>

#include "base/serde/serde.h"

namespace {

enum class Side { Buy, Sell };
BOOST_DESCRIBE_ENUM(Side, Buy, Sell)
inline void serde_record(vantrell::serde::EnumBuilder<Side>& e) { e.name("TradeSide"); }

struct Entry {
  std::string symbol;
  std::string order_id;
  Side side = Side::Buy;
  double price = 0;
  double qty = 0;
  std::uint64_t time = 0;
  std::optional<std::string> note;
};
BOOST_DESCRIBE_STRUCT(Entry, (), (symbol, order_id, side, price, qty, time, note))
inline void serde_record(vantrell::serde::RecordBuilder<Entry>& r) { r.name("TradeLogEntry"); }

struct Depth {
  std::string e;
  std::uint64_t E = 0;
  std::string s;
  std::uint64_t U = 0;
  std::uint64_t u = 0;
  std::vector<std::pair<std::string, std::string>> b;
  std::vector<std::pair<std::string, std::string>> a;
};
BOOST_DESCRIBE_STRUCT(Depth, (), (e, E, s, U, u, b, a))
inline void serde_record(vantrell::serde::RecordBuilder<Depth>& r) { r.name("WsDepth"); }

std::vector<Entry> make_entries() {
  std::vector<Entry> v(100000);
  for (std::size_t i = 0; i < v.size(); ++i) {
    v[i].symbol = "BTCUSDT";
    v[i].order_id = std::to_string(1000000 + i);
    v[i].side = i % 2 ? Side::Sell : Side::Buy;
    v[i].price = 60000.5 + static_cast<double>(i % 100);
    v[i].qty = 0.001 * static_cast<double>(i % 17 + 1);
    v[i].time = 1700000000000ULL + i;
    if (i % 10 == 0) v[i].note = "manual";
  }
  return v;
}

std::string depth_frame() {
  std::string f = R"({"e":"depthUpdate","E":1700000000123,"s":"BTCUSDT","U":100,"u":120,"b":[)";
  for (int i = 0; i < 20; ++i) {
    if (i) f += ',';
    f += "[\"6000";
    f += std::to_string(i);
    f += ".10\",\"1.250\"]";
  }
  f += R"(],"a":[)";
  for (int i = 0; i < 20; ++i) {
    if (i) f += ',';
    f += "[\"6010";
    f += std::to_string(i);
    f += ".20\",\"0.500\"]";
  }
  f += "]}";
  return f;
}

void BM_MsgPackWrite100k(benchmark::State& state) {
  auto entries = make_entries();
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::string out = vantrell::to_msgpack(entries);
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * entries.size()));
}
BENCHMARK(BM_MsgPackWrite100k)->Unit(benchmark::kMillisecond);

void BM_MsgPackRead100k(benchmark::State& state) {
  std::string in = vantrell::to_msgpack(make_entries());
  for (auto _ : state) {
    auto v = vantrell::from_msgpack<std::vector<Entry>>(in);
    if (!v) state.SkipWithError(v.error().to_string().c_str());
    benchmark::DoNotOptimize(v->data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * in.size()));
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * 100000));
}
BENCHMARK(BM_MsgPackRead100k)->Unit(benchmark::kMillisecond);

void BM_JsonValueTreeDepthFrame(benchmark::State& state) {
  std::string frame = depth_frame();
  for (auto _ : state) {
    auto tree = vantrell::JsonValue::parse(frame);
    auto d = vantrell::from_json_value<Depth>(*tree);
    if (!d) state.SkipWithError(d.error().to_string().c_str());
    benchmark::DoNotOptimize(d->b.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * frame.size()));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_JsonValueTreeDepthFrame);

void BM_JsonTextDepthFrame(benchmark::State& state) {
  std::string frame = depth_frame();
  for (auto _ : state) {
    auto d = vantrell::from_json<Depth>(frame);
    if (!d) state.SkipWithError(d.error().to_string().c_str());
    benchmark::DoNotOptimize(d->b.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * frame.size()));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_JsonTextDepthFrame);

}  // namespace

// Throughput of the Decimal operations on the order-book paths: parsing prices and
// quantities from exchange text, writing them back, arithmetic and ordering.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "base/decimal/decimal.h"

namespace {

using vantrell::Decimal;

constexpr std::size_t kCount = 4096;

// Prices and quantities shaped like exchange data: a few integer digits, up to 8 decimals.
std::vector<std::string> make_texts() {
  std::mt19937_64 rng(42);
  std::vector<std::string> out;
  out.reserve(kCount);
  for (std::size_t i = 0; i < kCount; ++i) {
    std::uint64_t integer = rng() % 100000;
    int places = static_cast<int>(rng() % 9);
    std::string t = std::to_string(integer);
    if (places > 0) {
      char frac[16];
      std::snprintf(frac, sizeof frac, "%08llu",
                    static_cast<unsigned long long>(rng() % 100000000));
      t.push_back('.');
      t.append(frac, static_cast<std::size_t>(places));
    }
    out.push_back(std::move(t));
  }
  return out;
}

std::vector<Decimal> make_values() {
  std::vector<Decimal> out;
  for (const auto& t : make_texts()) out.push_back(*Decimal::from_str(t));
  return out;
}

// Same scale (prices of one instrument), for the common fast paths.
std::vector<Decimal> make_ticks() {
  std::mt19937_64 rng(7);
  std::vector<Decimal> out;
  for (std::size_t i = 0; i < kCount; ++i) {
    out.push_back(Decimal::with_scale(static_cast<std::int64_t>(rng() % 10000000), 2));
  }
  return out;
}

void BM_Parse(benchmark::State& state) {
  auto texts = make_texts();
  std::size_t bytes = 0;
  for (const auto& t : texts) bytes += t.size();
  for (auto _ : state) {
    for (const auto& t : texts) benchmark::DoNotOptimize(Decimal::from_str(t));
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * texts.size()));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_Parse);

void BM_ParseScientific(benchmark::State& state) {
  const std::vector<std::string> texts = {"1.5e-3", "2.25E+4", "7e-8", "123.456e2"};
  for (auto _ : state) {
    for (const auto& t : texts) benchmark::DoNotOptimize(Decimal::parse(t));
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * texts.size()));
}
BENCHMARK(BM_ParseScientific);

void BM_Format(benchmark::State& state) {
  auto values = make_values();
  char buf[Decimal::kMaxTextLen];
  std::size_t bytes = 0;
  for (auto _ : state) {
    for (const auto& v : values) {
      bytes += v.write(buf);
      benchmark::DoNotOptimize(buf);
    }
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * values.size()));
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_Format);

template <typename Op>
void run_pairs(benchmark::State& state, const std::vector<Decimal>& values, Op op) {
  for (auto _ : state) {
    for (std::size_t i = 0; i + 1 < values.size(); ++i) {
      benchmark::DoNotOptimize(op(values[i], values[i + 1]));
    }
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * (values.size() - 1)));
}

void BM_AddSameScale(benchmark::State& state) {
  run_pairs(state, make_ticks(), [](const Decimal& a, const Decimal& b) { return a + b; });
}
BENCHMARK(BM_AddSameScale);

void BM_AddMixedScale(benchmark::State& state) {
  run_pairs(state, make_values(), [](const Decimal& a, const Decimal& b) { return a + b; });
}
BENCHMARK(BM_AddMixedScale);

void BM_Mul(benchmark::State& state) {
  run_pairs(state, make_values(), [](const Decimal& a, const Decimal& b) { return a * b; });
}
BENCHMARK(BM_Mul);

void BM_Div(benchmark::State& state) {
  auto values = make_values();
  for (auto& v : values) {
    if (v.is_zero()) v = Decimal(1);
  }
  run_pairs(state, values, [](const Decimal& a, const Decimal& b) { return a / b; });
}
BENCHMARK(BM_Div);

void BM_FloorToStep(benchmark::State& state) {
  const Decimal step = Decimal::with_scale(5, 2);
  auto values = make_values();
  for (auto _ : state) {
    for (const auto& v : values) benchmark::DoNotOptimize(v.floor_to_step(step));
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * values.size()));
}
BENCHMARK(BM_FloorToStep);

void BM_CompareSameScale(benchmark::State& state) {
  run_pairs(state, make_ticks(), [](const Decimal& a, const Decimal& b) { return a < b; });
}
BENCHMARK(BM_CompareSameScale);

void BM_CompareMixedScale(benchmark::State& state) {
  run_pairs(state, make_values(), [](const Decimal& a, const Decimal& b) { return a < b; });
}
BENCHMARK(BM_CompareMixedScale);

void BM_Hash(benchmark::State& state) {
  auto values = make_values();
  for (auto _ : state) {
    for (const auto& v : values) benchmark::DoNotOptimize(v.hash());
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * values.size()));
}
BENCHMARK(BM_Hash);

void BM_ToF64(benchmark::State& state) {
  auto values = make_values();
  for (auto _ : state) {
    for (const auto& v : values) benchmark::DoNotOptimize(v.to_f64());
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * values.size()));
}
BENCHMARK(BM_ToF64);

void BM_FromF64(benchmark::State& state) {
  std::vector<double> doubles;
  for (const auto& v : make_values()) doubles.push_back(v.to_f64());
  for (auto _ : state) {
    for (double d : doubles) benchmark::DoNotOptimize(Decimal::from_f64(d));
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * doubles.size()));
}
BENCHMARK(BM_FromF64);

}  // namespace

#include <benchmark/benchmark.h>

#include "base/decimal/decimal.h"

namespace {
void BM_Parse(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(vantrell::Decimal::from_str("12345.678"));
}
BENCHMARK(BM_Parse);
}  // namespace

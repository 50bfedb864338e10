#!/usr/bin/env bash
# Builds the libFuzzer targets in their own build folder and runs each one for a while.
#   fuzz/run.sh [build folder] [seconds per target]
# Needs a clang whose C++23 library support covers std::expected with GCC 12's library
# (clang 19 on Debian 12); when none is installed, clang-19 and libclang-rt-19-dev are
# installed through apt first. Inputs found by the fuzzer go to <build>/corpus/<format>;
# the committed seeds in fuzz/corpus/<format> are only read. A crash stops the run with the
# failing input in <build>/artifacts/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build/fuzz}
seconds=${2:-20}
cd "$root"

pick_clang() {
  for cxx in clang++-21 clang++-20 clang++-19 clang++; do
    command -v "$cxx" >/dev/null || continue
    # libstdc++'s <expected> needs __cpp_concepts >= 202002 (clang 19 and later).
    if echo '#include <cstddef>
#include <cstdint>
#include <expected>
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t*, std::size_t n) {
  std::expected<std::size_t, int> e = n;
  return static_cast<int>(*e - n);
}' | "$cxx" -std=c++2b -fsanitize=fuzzer,address -x c++ - -o /dev/null 2>/dev/null; then
      echo "$cxx"
      return 0
    fi
  done
  return 1
}

if ! cxx=$(pick_clang); then
  echo "No suitable clang with libFuzzer: installing clang-19 and libclang-rt-19-dev"
  if [ "$(id -u)" -ne 0 ]; then sudo=sudo; else sudo=; fi
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends clang-19 libclang-rt-19-dev
  cxx=$(pick_clang)
fi
cc=${cxx/clang++/clang}
# Readable stack traces in crash reports: the symbolizer beside the chosen clang.
llvm_bin=$(dirname "$(readlink -f "$(command -v "$cxx")")")
if [ -x "$llvm_bin/llvm-symbolizer" ]; then export ASAN_SYMBOLIZER_PATH="$llvm_bin/llvm-symbolizer"; fi

if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_C_COMPILER="$cc" \
    -DVANTRELL_FUZZ=ON -DVANTRELL_TESTS=OFF -DVANTRELL_BENCH=OFF
fi
cmake --build "$build" --target fuzz_targets -j "${FUZZ_JOBS:-6}"

mkdir -p "$build/artifacts"
for format in json ron yaml msgpack; do
  mkdir -p "$build/corpus/$format"
  echo "== fuzz_$format for ${seconds}s"
  dict=()
  [ -f "fuzz/$format.dict" ] && dict=(-dict="fuzz/$format.dict")
  "$build/fuzz/fuzz_$format" -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="$build/artifacts/$format-" "${dict[@]}" \
    "$build/corpus/$format" "fuzz/corpus/$format"
done

# SPDX-License-Identifier: MIT
# Builds every fuzz target with clang and libFuzzer and runs each for a
# bounded time from its seed corpus; any finding fails the stage.
#   FUZZ_SECONDS  time per target (default 20)
#   FUZZ_JOBS     targets run at once (default: the number of processors)
set -eu
dir=build/rel-fuzz
seconds=${FUZZ_SECONDS:-20}
jobs=${FUZZ_JOBS:-$(nproc)}
cmake -S . -B "$dir" -G Ninja --no-warn-unused-cli \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DDUV_BUILD_FUZZERS=ON \
    -DDUV_BUILD_TESTS=OFF \
    -DDUV_BUILD_BENCHMARKS=OFF \
    -DDUV_BUILD_TOOLS=OFF \
    -DDUV_BUILD_EXAMPLES=OFF >/dev/null
cmake --build "$dir" --target fuzzers
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
for source in fuzz/fuzz_*.cpp; do basename "$source" .cpp; done |
    xargs -P "$jobs" -I{} sh fuzz/run-target "$dir" {} "$seconds"

# SPDX-License-Identifier: MIT
# Builds every fuzz target with clang and libFuzzer and runs each for a
# bounded time from its seed corpus; any finding fails the stage.
#   FUZZ_SECONDS  time per target (default 20)
#   FUZZ_JOBS     targets run at once (default: the number of processors)
set -eu
dir=build/rel-fuzz
seconds=${FUZZ_SECONDS:-20}
jobs=${FUZZ_JOBS:-$(nproc)}
cmake --workflow --preset fuzz
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
for source in fuzz/fuzz_*.cpp; do basename "$source" .cpp; done |
    xargs -P "$jobs" -I{} sh fuzz/run-target "$dir" {} "$seconds"

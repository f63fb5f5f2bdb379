# SPDX-License-Identifier: MIT
# The benchmarks are built, not run: timings on a shared machine prove
# nothing, and docs/performance.md says how to run them.
set -eu
cmake -S . -B build/bench -G Ninja --no-warn-unused-cli \
    -DCMAKE_BUILD_TYPE=Release \
    -DDUV_BUILD_BENCHMARKS=ON \
    -DDUV_BUILD_TESTS=OFF \
    -DDUV_BUILD_FUZZERS=OFF \
    -DDUV_BUILD_TOOLS=OFF \
    -DDUV_BUILD_EXAMPLES=OFF
cmake --build build/bench --target duv_bench

# SPDX-License-Identifier: MIT
# The whole suite under ThreadSanitizer, built with gcc, whose runtime is a
# shared library that the test allocator hooks forward to. Any report fails
# the test that caused it. The instrumentation confuses gcc's flow-based
# maybe-uninitialized analysis (false reports inside its own vector
# intrinsic headers), so that one warning is not an error here.
set -eu
dir=build/rel-tsan
cmake -S . -B "$dir" -G Ninja --no-warn-unused-cli \
    -DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=g++ \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS=-Wno-error=maybe-uninitialized \
    -DDUV_SANITIZE_THREAD=ON \
    -DDUV_BUILD_TESTS=ON \
    -DDUV_BUILD_BENCHMARKS=OFF \
    -DDUV_BUILD_FUZZERS=OFF \
    -DDUV_BUILD_TOOLS=OFF \
    -DDUV_BUILD_EXAMPLES=OFF >/dev/null
cmake --build "$dir"
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
    ctest --test-dir "$dir" --output-on-failure --no-tests=error -j "$(nproc)"

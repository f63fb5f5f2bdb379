# SPDX-License-Identifier: MIT
# Builds every fuzz target with clang and libFuzzer and runs each, as a
# test of its own, for a bounded time from its seed corpus; any finding
# fails the stage. How long: DUV_FUZZ_SECONDS of the fuzz preset's build
# (cmake --preset fuzz -DDUV_FUZZ_SECONDS=60).
set -eu
cmake --workflow --preset fuzz

# SPDX-License-Identifier: MIT
# The whole suite built with clang, optimised and under AddressSanitizer and
# UndefinedBehaviorSanitizer: another compiler's warnings, and faults that
# only show once the optimiser has made use of undefined behaviour.
set -eu
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
sh scripts/port-check clang \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDUV_SANITIZE=ON

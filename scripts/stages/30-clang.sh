# SPDX-License-Identifier: MIT
# The whole suite built with clang, optimised and under AddressSanitizer and
# UndefinedBehaviorSanitizer: another compiler's warnings, and faults that
# only show once the optimiser has made use of undefined behaviour.
set -eu
cmake --workflow --preset clang

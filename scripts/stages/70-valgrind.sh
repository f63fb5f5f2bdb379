# SPDX-License-Identifier: MIT
# The whole suite, duv's tests (duv itself included) and the examples' tests
# under valgrind's memcheck, in the optimised build without sanitizers: no
# invalid access, no use of an uninitialised value and no leak anywhere.
# The memcheck preset's description says how valgrind is put before each
# program and why it leaves the test programs' own malloc alone.
set -eu
cmake --workflow --preset memcheck

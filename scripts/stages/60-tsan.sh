# SPDX-License-Identifier: MIT
# The whole suite under ThreadSanitizer, built with gcc, whose runtime is a
# shared library that the test allocator hooks forward to. Any report fails
# the test that caused it. The instrumentation confuses gcc's flow-based
# maybe-uninitialized analysis (false reports inside its own vector
# intrinsic headers), so that one warning is not an error here.
set -eu
cmake --workflow --preset tsan

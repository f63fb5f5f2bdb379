# SPDX-License-Identifier: MIT
# The benchmarks are built, not run: timings on a shared machine prove
# nothing, and docs/performance.md says how to run them.
set -eu
cmake --workflow --preset bench

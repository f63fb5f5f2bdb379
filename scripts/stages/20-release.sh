# SPDX-License-Identifier: MIT
# The whole suite in the optimised build.
set -eu
cmake --workflow --preset release

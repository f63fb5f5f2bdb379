# SPDX-License-Identifier: MIT
# The whole suite under AddressSanitizer and UndefinedBehaviorSanitizer.
set -eu
cmake --workflow --preset debug

# SPDX-License-Identifier: MIT
# The install check of 90-install with the static library: the CMake
# package must bring Threads along, and pkg-config --static the C++ runtime.
# Then both kinds in one prefix: the static install, after the shared one,
# must change none of its files.
set -eu
DUV_INSTALL_KIND=static exec sh scripts/stages/90-install.sh

# SPDX-License-Identifier: MIT
# The whole suite, tool and examples included, inside a Debian 13 root made
# with debootstrap: built with g++ 14 and with clang 19 against glibc 2.41,
# newer compilers' warnings and a newer C library's behaviour. The root,
# where it is kept and how it is made: scripts/lib/debian13.sh.
set -eu
[ -n "${DUV_IN_DEBIAN13:-}" ] || { . scripts/lib/debian13.sh; debian13_enter "$0"; }

gcc-14 --version | head -n 1
clang-19 --version | head -n 1
ldd --version | head -n 1
for preset in debian13-gcc debian13-clang; do
    start=$(date +%s)
    cmake --workflow --preset "$preset"
    echo "$preset: built and tested in $(( $(date +%s) - start ))s"
done

# SPDX-License-Identifier: MIT
# The whole suite cross-compiled for i686 (32-bit long and pointers, signed
# char, x87 floating point) and run by the x86-64 kernel through the target's
# own loader (see cmake/toolchains/i686-linux-gnu.cmake).
set -eu
# A kernel built without 32-bit support cannot run the programs at all; say
# so plainly instead of failing every test for a reason that is not ours.
probe=$(mktemp -d "${TMPDIR:-/tmp}/duv-i686.XXXXXX")
trap 'rm -rf "$probe"' EXIT
printf 'int main(void) { return 0; }\n' > "$probe/probe.c"
i686-linux-gnu-gcc -o "$probe/probe" "$probe/probe.c"
if ! /usr/i686-linux-gnu/lib/ld-linux.so.2 --library-path /usr/i686-linux-gnu/lib "$probe/probe" 2>/dev/null; then
    echo "this kernel does not run 32-bit x86 programs: the i686 suite is not run here"
    exit 0
fi
cmake --workflow --preset i686

# SPDX-License-Identifier: MIT
# The whole suite under valgrind's memcheck, in the optimised build without
# sanitizers: no invalid access, no use of an uninitialised value and no
# leak anywhere. Each test program runs once, the programs in parallel.
#
# The test programs define malloc themselves (allocation-failure injection)
# and forward to libc's. memcheck is told to leave the programs' own malloc
# alone and replace libc's, so that injection and its checks keep working.
set -eu
# The optimised build of the release stage serves; configuring and building
# again is a no-op when that stage has run.
dir=build/release
cmake --preset release >/dev/null
cmake --build --preset release
tests=$(cd "$dir/tests" && pwd)
mkdir -p "$tests/valgrind" "$tests/tmp"
rm -f "$tests/valgrind/"*.log
export DUV_TEST_TMP="$tests/tmp"
cd "$tests"
ls test_* c_api | grep -v '\.' |
    xargs -P "$(nproc)" -I{} sh -c '
        if valgrind -q --error-exitcode=99 --leak-check=full \
            --show-leak-kinds=definite,indirect,possible \
            --errors-for-leak-kinds=definite,indirect,possible \
            --soname-synonyms=somalloc=nouserintercepts \
            --child-silent-after-fork=yes --num-callers=30 \
            --log-file=valgrind/{}.log ./{} >valgrind/{}.out 2>&1; then
            echo "{}: clean"
        else
            echo "{}: FAILED"
            tail -n 20 valgrind/{}.out
            cat valgrind/{}.log
            exit 255
        fi'

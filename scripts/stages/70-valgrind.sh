# The whole suite under valgrind's memcheck, in an optimised build without
# sanitizers: no invalid access, no use of an uninitialised value and no
# leak anywhere. Each test program runs once, the programs in parallel.
#
# The test programs define malloc themselves (allocation-failure injection)
# and forward to libc's. memcheck is told to leave the programs' own malloc
# alone and replace libc's, so that injection and its checks keep working.
set -eu
dir=build/rel-valgrind
cmake -S . -B "$dir" -G Ninja --no-warn-unused-cli \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DDUV_BUILD_TESTS=ON \
    -DDUV_BUILD_BENCHMARKS=OFF \
    -DDUV_BUILD_FUZZERS=OFF \
    -DDUV_BUILD_TOOLS=OFF \
    -DDUV_BUILD_EXAMPLES=OFF >/dev/null
cmake --build "$dir"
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

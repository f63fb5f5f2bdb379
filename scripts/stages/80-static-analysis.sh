# SPDX-License-Identifier: MIT
# clang-tidy over the library's sources with the checks of .clang-tidy, and
# cppcheck over portable/; any finding fails the stage. Suppressions, each
# with its reason, are in .cppcheck-suppressions.
set -eu
dir=build/rel-tidy
cmake --preset tidy >/dev/null
echo "clang-tidy"
run-clang-tidy -p "$dir" -quiet -j "$(nproc)" "$(pwd)/portable/src/" >"$dir/clang-tidy.log" 2>&1 || {
    grep -v ' warnings generated\.$' "$dir/clang-tidy.log"
    exit 1
}
echo "cppcheck"
cppcheck --std=c++20 --language=c++ --enable=style,warning,performance,portability \
    --error-exitcode=1 --inline-suppr --suppressions-list=.cppcheck-suppressions \
    --quiet -j "$(nproc)" -I portable/include portable/src portable/include

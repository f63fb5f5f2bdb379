# SPDX-License-Identifier: MIT
# clang-tidy over the library's sources with the checks of .clang-tidy,
# cppcheck over portable/, shellcheck over every shell script of the tree,
# and clang-format's layout (.clang-format) over every C and C++ source;
# any finding fails the stage. Suppressions, each with its reason, are
# in .cppcheck-suppressions and in the scripts' own directives.
set -eu
. scripts/lib/presets.sh
cmake --preset tidy >/dev/null
dir=$(preset_dir tidy)
echo "clang-tidy"
run-clang-tidy -p "$dir" -quiet -j "$(nproc)" "$(pwd)/portable/src/" >"$dir/clang-tidy.log" 2>&1 || {
    grep -v ' warnings generated\.$' "$dir/clang-tidy.log"
    exit 1
}
echo "cppcheck"
cppcheck --std=c++20 --language=c++ --enable=style,warning,performance,portability \
    --error-exitcode=1 --inline-suppr --suppressions-list=.cppcheck-suppressions \
    --quiet -j "$(nproc)" -I portable/include portable/src portable/include
echo "shellcheck, clang-format"
scripts/check-changed --all --only shell --only format

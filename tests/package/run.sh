#!/usr/bin/env bash
# The library as three kinds of users take it, each building and running
# consumer.cpp: find_package on the installed package, add_subdirectory on the
# sources (CMakeLists.txt here checks what that adds to the parent), and
# pkg-config alone with the compiler, no CMake.
# Usage: run.sh PREFIX [JOBS]
#   PREFIX  where `cmake --install ... --component library` put the library
set -euo pipefail
prefix=$(cd "$1" && pwd)
jobs=${2:-4}
here=$(cd "$(dirname "$0")" && pwd)
sources=$(cd "$here/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# check NAME COMMAND...: runs the command, its output kept for a failure.
passed=0 failed=0
check() {
    local name=$1
    shift
    if "$@" >"$work/$name.log" 2>&1; then
        echo "$name: passed"
        passed=$((passed + 1))
    else
        echo "$name: FAILED"
        tail -30 "$work/$name.log"
        failed=$((failed + 1))
    fi
}

find_package_consumer() {
    cmake -S "$here" -B "$work/find_package" -DCMAKE_PREFIX_PATH="$prefix" &&
        cmake --build "$work/find_package" -j "$jobs" &&
        "$work/find_package/bigint_consumer"
}
# No build type given: the library must not choose one for this project.
add_subdirectory_consumer() {
    cmake -S "$here" -B "$work/add_subdirectory" -DBIGINT_SOURCE_DIR="$sources" &&
        cmake --build "$work/add_subdirectory" -j "$jobs" &&
        "$work/add_subdirectory/bigint_consumer"
}
pkg_config_consumer() {
    local flags
    flags=$(PKG_CONFIG_PATH="$(dirname "$(find "$prefix" -name bigint.pc)")" \
        pkg-config --cflags --libs bigint) &&
        echo "pkg-config --cflags --libs bigint: $flags" &&
        # shellcheck disable=SC2086 # the flags are words
        ${CXX:-c++} -std=c++20 -O2 $warnings "$here/consumer.cpp" $flags -o "$work/pkg_config_consumer" &&
        "$work/pkg_config_consumer"
}
# The header under a user's strict warnings, with the other compiler too.
warnings="-Wall -Wextra -Wpedantic -Wconversion -Werror"
clang_consumer() {
    CXX=clang++ pkg_config_consumer
}

check find_package find_package_consumer
check add_subdirectory add_subdirectory_consumer
check pkg-config pkg_config_consumer
if command -v clang++ >/dev/null; then
    check pkg-config-clang clang_consumer
fi
echo "package: $passed passed, $failed failed"
[ "$failed" = 0 ]

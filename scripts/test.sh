#!/usr/bin/env bash
# Builds everything and runs every test, stage by stage; stops at the first
# failing stage.
#   1. unit and end-to-end tests (Release build, CTest)
#   2. the library built by the `library` preset and installed into a temporary
#      prefix, then a project of its own (tests/package) built against it with
#      find_package, against the sources with add_subdirectory, and with
#      pkg-config alone, and run
#   3. the same tests built with AddressSanitizer and UndefinedBehaviorSanitizer
#   4. the concurrent tests (several threads on every kernel set, and the
#      shelf of cell blocks) built with ThreadSanitizer
#   5. the end-to-end cases under valgrind memcheck
#   6. each libFuzzer target for a bounded time (FACTPOW_FUZZ_SECONDS, default 45)
#   7. the 32-bit Windows build and its tests under Wine, then the release zip
#      from its one-step workflow, unpacked into an empty folder and run from
#      there, where the MinGW cross compiler and Wine are installed (setup.sh
#      installs them on x86); skipped, and said so, elsewhere
#   8. the 64-bit ARM Linux build (clang with Debian's AArch64 cross libraries)
#      and its tests under qemu-user, where those and qemu are installed
#      (setup.sh installs them on x86); skipped, and said so, elsewhere
# The builds are the presets of CMakePresets.json.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh tests
jobs=$(nproc)

# Each stage's header says how long the run has taken so far.
stage() { printf '\n=== %s (at %d s)\n' "$*" "$SECONDS"; }
# kernel_sets PRESET: the line in which the product tests of that build say
# which kernel sets they ran on this processor and which they skipped.
kernel_sets() {
    ctest --preset "$1" -R '^Products\.SignAndZeroRulesOnEveryPath$' -V | tr -d '\r' |
        grep -o 'kernel sets run:.*'
}

stage "unit and end-to-end tests"
cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs"
ctest --preset release -j "$jobs"
kernel_sets release

stage "the library used by other projects: find_package, add_subdirectory, pkg-config"
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --preset library >/dev/null
cmake --build --preset library >/dev/null
cmake --install build-library --prefix "$prefix/usr" --component library >/dev/null
bash tests/package/run.sh "$prefix/usr" "$jobs"

stage "sanitizers: address and undefined behaviour"
cmake --preset sanitize >/dev/null
cmake --build --preset sanitize -j "$jobs"
ctest --preset sanitize -j "$jobs"

stage "ThreadSanitizer: concurrent operations on every kernel set"
cmake --preset tsan >/dev/null
cmake --build --preset tsan -j "$jobs"
tsan_log=build-tsan/ctest.log
tsan_status=0
ctest --preset tsan -j "$jobs" -V >"$tsan_log" 2>&1 || tsan_status=$?
grep -E '^[0-9]+% tests passed|^Total Test time' "$tsan_log" || true
grep -o 'kernel sets run concurrently:.*' "$tsan_log" || true
total=$(sed -n 's/.* tests failed out of \([0-9]*\)$/\1/p' "$tsan_log")
failed=$(sed -n 's/.* \([0-9]*\) tests failed out of [0-9]*$/\1/p' "$tsan_log")
if [ "$tsan_status" != 0 ] || [ -z "$total" ]; then
    grep -B2 -A30 'WARNING: ThreadSanitizer\|FAILED\|Failed' "$tsan_log" | head -80 || tail -40 "$tsan_log"
fi
echo "tsan: $(( ${total:-0} - ${failed:-0} )) passed, ${failed:-1} failed"
[ "$tsan_status" = 0 ] && [ -n "$total" ]

stage "valgrind memcheck over the end-to-end cases"
bash tests/e2e/run.sh build/app/factpow \
    valgrind -q --error-exitcode=99 --leak-check=full --errors-for-leak-kinds=definite,indirect

stage "fuzzing"
CXX=clang++ cmake -S fuzz -B build-fuzz >/dev/null
cmake --build build-fuzz -j "$jobs"
seconds=${FACTPOW_FUZZ_SECONDS:-45}
pids=()
for target in text arithmetic dialogue; do
    corpus=build-fuzz/corpus-$target
    mkdir -p "$corpus"
    ./build-fuzz/fuzz_$target -max_total_time="$seconds" -max_len=2048 -timeout=20 \
        -artifact_prefix=build-fuzz/crash-$target- "$corpus" fuzz/corpus/$target \
        >build-fuzz/$target.log 2>&1 &
    pids+=($!)
done
# While they run, a line per target every 10 s: the runs so far, the code
# covered and the speed, from the last status line of its log.
fuzz_start=$SECONDS
next=$((SECONDS + 10))
any_running() {
    local pid
    for pid in "$@"; do kill -0 "$pid" 2>/dev/null && return 0; done
    return 1
}
while any_running "${pids[@]}"; do
    sleep 1
    [ "$SECONDS" -ge "$next" ] || continue
    next=$((next + 10))
    for target in text arithmetic dialogue; do
        status=$(grep -a '^#[0-9]' "build-fuzz/$target.log" | tail -n 1 |
            sed -E 's/^#([0-9]+).* cov: ([0-9]+).* exec\/s: ([0-9]+).*/\1 runs, coverage \2, \3 runs\/s/')
        echo "fuzz_$target at $((SECONDS - fuzz_start)) s: ${status:-starting}"
    done
done
failed=0
for i in 0 1 2; do
    target=$(echo text arithmetic dialogue | cut -d' ' -f$((i + 1)))
    if wait "${pids[$i]}"; then
        echo "fuzz_$target: $(grep -o 'Done [0-9]* runs in [0-9]* second(s)' build-fuzz/$target.log)"
    else
        failed=1
        echo "fuzz_$target: FINDING"
        tail -40 build-fuzz/$target.log
    fi
done
[ "$failed" = 0 ] && echo "fuzzing: 3 passed, 0 failed" || { echo "fuzzing: failed"; exit 1; }

skipped=0
stage "32-bit Windows build under Wine"
if command -v i686-w64-mingw32-g++-posix >/dev/null && command -v wine >/dev/null; then
    export WINEDEBUG=-all
    wineboot --init >/dev/null 2>&1 || true  # the first start creates the prefix
    cmake --preset windows >/dev/null
    cmake --build --preset windows -j "$jobs"
    # A test run again once if it fails: Wine under load has been seen to crash
    # a test process at exit after every check in it had passed; a fault that
    # does not come and go fails both runs.
    ctest --preset windows -j "$jobs" --repeat until-pass:2
    kernel_sets windows
    rm -f build-windows-zip/factpow-*.zip  # the check must see this run's zip
    cmake --workflow --preset windows-zip
    bash tests/package/windows_zip.sh build-windows-zip
else
    echo "SKIPPED: the Windows stage needs g++-mingw-w64-i686 and wine (bash scripts/setup.sh tests installs them on x86)"
    skipped=$((skipped + 1))
fi

stage "64-bit ARM Linux build under qemu-user"
if command -v clang++ >/dev/null && command -v aarch64-linux-gnu-ld >/dev/null &&
    [ -d /usr/aarch64-linux-gnu/include/c++ ] &&
    { command -v qemu-aarch64 >/dev/null || command -v qemu-aarch64-static >/dev/null; }; then
    started=$SECONDS
    cmake --preset arm64 >/dev/null
    cmake --build --preset arm64 -j "$jobs"
    ctest --preset arm64 -j "$jobs"
    kernel_sets arm64
    echo "the ARM64 stage took $((SECONDS - started)) s"
else
    echo "SKIPPED: the ARM64 stage needs clang, Debian's AArch64 cross libraries and qemu-user (bash scripts/setup.sh tests installs them on x86)"
    skipped=$((skipped + 1))
fi

summary="stages: $((8 - skipped)) passed, 0 failed"
[ "$skipped" = 0 ] || summary="$summary, $skipped skipped"
printf '\nall stages done in %d s\n%s\n' "$SECONDS" "$summary"

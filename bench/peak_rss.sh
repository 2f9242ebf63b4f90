#!/usr/bin/env bash
# Peak resident memory, from /usr/bin/time -v, of the whole run and of one
# 10^6 x 10^6-digit product in a fresh process, ours beside GMP's.
# Usage: peak_rss.sh BUILD_DIR   (configured with FACTPOW_BUILD_BENCH=ON, e.g. build-bench)
set -euo pipefail
build=$1
cmake --build "$build" --target factpow single_product >/dev/null
peak() {  # peak RSS in KiB of the command, run with the given standard input
    local input=$1
    shift
    printf '%s' "$input" | /usr/bin/time -v "$@" 2>&1 >/dev/null \
        | sed -n 's/^[[:space:]]*Maximum resident set size (kbytes): //p'
}
faults() {
    local input=$1
    shift
    printf '%s' "$input" | /usr/bin/time -v "$@" 2>&1 >/dev/null \
        | sed -n 's/^[[:space:]]*Minor (reclaiming a frame) page faults: //p'
}
run="400 300 999999999999"$'\n'
printf '%-42s %10s %12s\n' "process" "peak KiB" "page faults"
printf '%-42s %10s %12s\n' "factpow 400 300 999999999999" \
    "$(peak "$run" "$build/app/factpow")" "$(faults "$run" "$build/app/factpow")"
for lib in ours gmp; do
    for op in product square; do
        args=("$build/bench/single_product" "$lib" 1000000)
        [ "$op" = square ] && args+=(square)
        printf '%-42s %10s %12s\n' "$lib: one 10^6-digit $op" "$(peak "" "${args[@]}")" \
            "$(faults "" "${args[@]}")"
    done
done

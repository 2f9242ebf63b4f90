#!/usr/bin/env bash
# Peak resident memory, from /usr/bin/time -v, of the whole run and of one
# 10^6 x 10^6-digit product, of one 2*10^6 by 10^6-digit division and of one
# hexadecimal conversion of a 10^6-digit value in a fresh process, ours beside
# GMP's; then what a 10^7-digit product adds to the
# peak of its operands alone.
# Usage: peak_rss.sh BUILD_DIR   (configured with FACTPOW_BUILD_BENCH=ON, e.g. build-bench)
set -euo pipefail
build=$1
cmake --build "$build" --target factpow single_product single_division single_hex >/dev/null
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
printf '%-42s %10s %12s %9s\n' "process" "peak KiB" "page faults" "ours/GMP"
printf '%-42s %10s %12s\n' "factpow 400 300 999999999999" \
    "$(peak "$run" "$build/app/factpow")" "$(faults "$run" "$build/app/factpow")"
# One operation, ours then GMP's, each in a fresh process: its two rows, the
# ratio of the peaks on GMP's.
both() {
    local what=$1 ours_peak gmp_peak
    shift
    ours_peak=$(peak "" "$@")
    printf '%-42s %10s %12s\n' "ours: $what" "$ours_peak" "$(faults "" "$@")"
    local args=("$@")
    args[1]=gmp
    gmp_peak=$(peak "" "${args[@]}")
    printf '%-42s %10s %12s %9s\n' "gmp: $what" "$gmp_peak" "$(faults "" "${args[@]}")" \
        "$(awk -v o="$ours_peak" -v g="$gmp_peak" 'BEGIN { printf "%.2f", o / g }')"
}
both "one 10^6-digit product" "$build/bench/single_product" ours 1000000
both "one 10^6-digit square" "$build/bench/single_product" ours 1000000 square
both "one 2*10^6 by 10^6-digit division" "$build/bench/single_division" ours 1000000
both "hexadecimal text of 10^6 digits" "$build/bench/single_hex" ours 1000000
digits=10000000
base=$(peak "" "$build/bench/single_product" ours $digits operands)
for op in product square; do
    args=("$build/bench/single_product" ours $digits)
    [ "$op" = square ] && args+=(square)
    rise=$(( $(peak "" "${args[@]}") - base ))
    # The result's cells: 2 * digits of 4 bytes.
    printf 'ours: one 10^7-digit %-7s raises the peak by %7s KiB, %s times its result cells\n' \
        "$op" "$rise" "$(awk -v r="$rise" -v d=$digits 'BEGIN { printf "%.2f", r * 1024 / (8 * d) }')"
done

#!/usr/bin/env bash
# Instructions a transform kernel of 2^14 points, and a cell kernel over 2^14
# cells, execute on 64-bit ARM, the portable C++ kernels against the set the
# dispatch picks (NEON), counted
# by qemu-user running one instruction per translation block with every block
# logged: the difference between 3 calls and 1, halved. An emulator's times
# say nothing about an ARM processor; its instruction counts do, roughly.
#   bash bench/kernel_instructions.sh [BUILD]   (BUILD: the arm64 preset's tree)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-arm64}
cmake --build "$build" --target bigint >/dev/null
tool=$build/kernel_instructions
# The compiler of the arm64 build's toolchain file (clang++ for the AArch64
# target, with Debian's cross libraries), so that both sides are its code.
clang++ --target=aarch64-linux-gnu -std=c++20 -O3 -DNDEBUG -Ibigint bench/kernel_instructions.cpp \
    "$build/bigint/libbigint.a" -o "$tool"
count() {
    qemu-aarch64 -L /usr/aarch64-linux-gnu -singlestep -d exec,nochain -D /dev/stdout \
        "$tool" "$@" 2>/dev/null | grep -c '^Trace'
}
printf '%-12s %12s %12s %8s\n' "2^14" "C++" "chosen" "ratio"
for what in transforms convolution join add subtract compare weighted; do
    per=()
    for set in portable chosen; do
        one=$(count "$set" "$what" 1)
        three=$(count "$set" "$what" 3)
        per+=($(((three - one) / 2)))
    done
    printf '%-12s %12d %12d %8s\n' "$what" "${per[0]}" "${per[1]}" \
        "$(awk -v a="${per[1]}" -v b="${per[0]}" 'BEGIN { printf "%.3f", a / b }')"
done

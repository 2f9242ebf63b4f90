#!/usr/bin/env bash
# The Windows release zip as a user gets it: unpacked into an empty folder,
# and factpow.exe run from there under Wine on the largest inputs.
# Usage: windows_zip.sh BUILD_DIR
#   (the tree where `cmake --workflow --preset windows-zip` made the zip)
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
zip=$build/factpow-$version-win32.zip
[ -f "$zip" ] || {
    echo "windows zip: 0 passed, 1 failed (no $(basename "$zip") in $build: $(ls "$build"))"; exit 1; }

mkdir "$work/unpacked"
(cd "$work/unpacked" && cmake -E tar xf "$zip")
folder="$work/unpacked/factpow-$version-win32"
contents=$(cd "$folder" && find . -type f | sort | tr '\n' ' ')
problem=""
[ "$contents" = "./README.txt ./factpow.exe " ] || problem="contents: $contents"
grep -q 'chcp 950' "$folder/README.txt" || problem="$problem; README.txt lacks the code page"
i686-w64-mingw32-nm "$folder/factpow.exe" 2>&1 | grep -q 'no symbols' ||
    problem="$problem; factpow.exe keeps its symbols"

out=$(cd "$folder" && printf '400 300 999999999999\n' | WINEDEBUG=-all wine ./factpow.exe | tr -d '\r')
result=$(printf '%s\n' "$out" | sed -n '2p')
[ "$result" = 163316836682 ] || problem="$problem; result line '$result'"
printf '%s\n' "$out" | tail -n 1 | grep -Eq '^Elapse time is [0-9]+\.[0-9]{6} minutes \([0-9]+ cycles\)$' \
    || problem="$problem; timing line '$(printf '%s\n' "$out" | tail -n 1)'"

if [ -z "$problem" ]; then
    echo "windows zip $(basename "$zip"): 1 passed, 0 failed"
else
    echo "windows zip: 0 passed, 1 failed ($problem)"
    exit 1
fi

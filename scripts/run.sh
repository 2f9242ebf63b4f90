#!/usr/bin/env bash
# Builds factpow alone (Release, no tests; the `program` preset) and starts it.
# Installing and building report on standard error, so that standard output
# holds the program's own bytes and standard input is left for its answers:
#   printf '400 300 999999999999\n' | bash scripts/run.sh | iconv -f big5 -t utf-8
set -euo pipefail
cd "$(dirname "$0")/.."
{
    bash scripts/setup.sh program
    cmake --preset program
    cmake --build --preset program
} </dev/null >&2
exec ./build-program/app/factpow

#!/usr/bin/env bash
# Builds factpow (Release) and starts it on this terminal.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh >&2
cmake -S . -B build >/dev/null
cmake --build build -j --target factpow >/dev/null
exec ./build/app/factpow

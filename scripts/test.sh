#!/usr/bin/env bash
# Builds everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -DFACTPOW_BUILD_TESTS=ON
cmake --build build -j
ctest --test-dir build --output-on-failure -j "$(nproc)"

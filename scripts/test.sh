#!/usr/bin/env bash
# Builds everything with the sanitizer preset and runs every test; then builds the release programs
# and benchmarks so they are known to compile.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
JOBS=$(nproc)
cmake --preset sanitize >/dev/null
cmake --build --preset sanitize -j "$JOBS"
ctest --preset sanitize -j "$JOBS"
scripts/fuzz.sh 5
cmake --preset release >/dev/null
cmake --build --preset release -j "$JOBS"

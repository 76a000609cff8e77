#!/usr/bin/env bash
# Builds everything with the sanitizer preset and runs every test; then builds the release programs
# and benchmarks so they are known to compile, and checks that the release build installs and plays.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
JOBS=$(nproc)
# The sanitizer, fuzz and release trees take some 5 GB together; say so up front when space is short.
FREE_KB=$(df -Pk . | awk 'NR==2 {print $4}')
if [ "${FREE_KB:-0}" -lt 6000000 ]; then
  echo "test.sh: only $((FREE_KB / 1024)) MB free here; the builds need about 5 GB" >&2
fi
# Warnings fail the build here, so a change that adds one fails CI.
cmake --preset sanitize -DHIDEOUT_WERROR=ON >/dev/null
cmake --build --preset sanitize -j "$JOBS"
ctest --preset sanitize -j "$JOBS"
scripts/fuzz.sh 5
cmake --preset release >/dev/null
cmake --build --preset release -j "$JOBS"
scripts/check-install.sh build/release

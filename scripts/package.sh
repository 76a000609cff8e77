#!/usr/bin/env bash
# Builds the release programs and makes the Debian package of what `cmake --install` puts in place,
# with its run-time dependencies found by dpkg-shlibdeps (cmake/install.cmake). Writes
# build/package/hideout_VERSION_ARCH.deb and prints its path and dependencies.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset release >/dev/null
# Only what the package holds; the benchmarks of the preset are not needed for it.
cmake --build --preset release -j "${JOBS:-$(nproc)}" --target hideout hideout-balance
rm -rf build/package
cpack --config build/release/CPackConfig.cmake -B build/package >build/package.log 2>&1 ||
    { cat build/package.log >&2; exit 1; }
deb=$(ls build/package/hideout_*.deb)
echo "package.sh: $deb"
dpkg-deb --field "$deb" Version Depends

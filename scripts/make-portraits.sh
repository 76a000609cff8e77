#!/usr/bin/env bash
# Renders the shop's skin portraits into content/AvatarHider and content/AvatarSeeker.
# Extra arguments go to the tool (--out DIR, --size N). Needs no display: the software GL
# driver renders through SDL's offscreen video driver.
# PORTRAITS_BUILD_DIR=DIR builds in an already configured directory instead of the release preset.
set -euo pipefail
cd "$(dirname "$0")/.."
if [[ -n "${PORTRAITS_BUILD_DIR:-}" ]]; then
    build="$PORTRAITS_BUILD_DIR"
    cmake --build "$build" --target hideout-portraits -j "${JOBS:-4}"
else
    build=build/release
    cmake --preset release
    cmake --build --preset release --target hideout-portraits -j "${JOBS:-4}"
fi
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$build/app/hideout-portraits" "$@"

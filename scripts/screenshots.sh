#!/usr/bin/env bash
# Takes the README's screenshots with the offscreen video driver: the start screen, a hide-mode
# play, a seek-mode play, the lose screen and the shop. Usage: scripts/screenshots.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build/release}
if [ ! -x "$BUILD/app/hideout" ]; then
  cmake --preset release >/dev/null
  cmake --build --preset release -j "$(nproc)" --target hideout
  BUILD=build/release
fi
OUT=docs/screenshots
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
mkdir -p "$OUT"
shot() {  # NAME SECONDS SCRIPT-LINES...
  local name=$1 at=$2
  shift 2
  printf '%s\n' "$@" > "$TMP/$name.txt"
  SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$BUILD/app/hideout" --seed 3 --data-dir "$TMP/$name" \
    --input-script "$TMP/$name.txt" --seconds "$(echo "$at + 0.5" | bc)" --screenshot "$OUT/$name.png@$at" 2>/dev/null
}
shot start 4
shot hide 9 "at 4.5 tap ButtonHide" "at 8.5 joystick -0.8 -0.4"
shot seek 12.5 "at 4.5 tap ButtonSeek" "at 11 joystick 0 1"
shot lose 12 "at 4.5 tap ButtonHide" "at 9 joystick 0.7 0.7" "at 11 release"
shot shop 6 "at 4.5 tap ButtonShop"
echo "Screenshots in $OUT"

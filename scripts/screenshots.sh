#!/usr/bin/env bash
# Takes the README's screenshots with the offscreen video driver: the start screen, a hide-mode
# play, a seek-mode play, the win screen, the lose screen and the shop; then the alternative
# game's menu and a hide play (alt-menu, alt-hide).
# Usage: scripts/screenshots.sh [BUILD_DIR]; SIZE=960x540 OUT=/tmp/shots takes them at another
# window size into another folder (the README's are 540x960 in docs/screenshots); ONLY=main or
# ONLY=alt takes one game's only.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build/release}
if [ ! -x "$BUILD/app/hideout" ]; then
  cmake --preset release >/dev/null
  cmake --build --preset release -j "$(nproc)" --target hideout
  BUILD=build/release
fi
OUT=${OUT:-docs/screenshots}
SIZE=${SIZE:-540x960}
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
mkdir -p "$OUT"
GAME_ARGS=()
run() {  # NAME ARGS...: one run of the game in the offscreen window
  local name=$1
  shift
  SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$BUILD/app/hideout" "${GAME_ARGS[@]}" --seed 3 --size "$SIZE" \
    --data-dir "$TMP/$name" "$@" 2>/dev/null
}
shot() {  # NAME SECONDS SCRIPT-LINES...
  local name=$1 at=$2
  shift 2
  printf '%s\n' "$@" > "$TMP/$name.txt"
  run "$name" --input-script "$TMP/$name.txt" --seconds "$(echo "$at + 0.5" | bc)" --screenshot "$OUT/$name.png@$at"
}
ONLY=${ONLY:-}
if [ "$ONLY" != alt ]; then
shot start 4
shot hide 9 "at 4.5 tap ButtonHide" "at 8.5 joystick -0.8 -0.4"
shot seek 12.5 "at 4.5 tap ButtonSeek" "at 11 joystick 0 1"
shot lose 12 "at 4.5 tap ButtonHide" "at 9 joystick 0.7 0.7" "at 11 release"
shot shop 6 "at 4.5 tap ButtonShop"

# The win screen: the window runs in real time, so a scripted play does not end the same way
# twice. The bot plays until it wins instead; shots every 0.2 s, and the first one taken while the
# win screen was up (from the trace) is kept, before the bot presses anything on it.
series=$TMP/series
mkdir -p "$series"
shots=()
for t in $(seq 20 0.2 100); do shots+=(--screenshot "$series/$t.png@$t"); done
run win --autoplay --trace "$series/trace.jsonl" --seconds 100.5 "${shots[@]}"
window=$(grep '"name":"win"' "$series/trace.jsonl" | head -2 | sed 's/.*"t":\([0-9.]*\).*/\1/' | tr '\n' ' ')
pick=""
if [ -n "$window" ]; then
  for t in $(seq 20 0.2 100); do
    if awk -v t="$t" -v w="$window" 'BEGIN { split(w, a, " "); exit !(t > a[1] + 0.15 && (a[2] == "" || t < a[2] - 0.1)) }'; then
      pick=$t
      break
    fi
  done
fi
if [ -n "$pick" ]; then
  cp "$series/$pick.png" "$OUT/win.png"
else
  echo "No win in the bot's first 100 seconds; win.png not updated" >&2
fi
fi

if [ "$ONLY" != main ]; then
  # The alternative game: its menu, and a hide play some seconds after the seeker set out, with
  # the player's hider behind a wall.
  GAME_ARGS=(--alternative)
  shot alt-menu 1.5
  shot alt-hide 16 "at 1 tap BtnHide" "at 1.5 joystick 0.6 0.8" "at 3 release"
fi
echo "Screenshots in $OUT"

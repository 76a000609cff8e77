#!/usr/bin/env bash
# Whole-process figures of the headless program (release build), each the best of RUNS runs on one
# core (CORE, default 2) so a busy machine disturbs them as little as it can:
#   fps      frames a second of a 100,000-frame bot run (seed 7), by wall time and by CPU time
#   startup  seconds of `--headless --frames 1`, wall and CPU
# Usage: scripts/frame-cost.sh [fps|startup|all]; EXE=... measures another binary.
set -euo pipefail
cd "$(dirname "$0")/.."
what=${1:-all}
exe=${EXE:-build/release/app/hideout}
core=${CORE:-2}
runs=${RUNS:-5}
frames=${FRAMES:-100000}
[ -x "$exe" ] || { echo "frame-cost: build $exe first" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Prints "wall cpu" in seconds for one run of the program with the given options.
timed() {
    local d="$work/d$RANDOM"
    mkdir -p "$d"
    SDL_AUDIODRIVER=dummy /usr/bin/time -f "%e %U %S" -o "$work/time" taskset -c "$core" "$exe" --data-dir "$d" "$@" \
        >/dev/null 2>&1
    rm -rf "$d"
    awk '{ printf "%s %.3f\n", $1, $2 + $3 }' "$work/time"
}

best() {  # best wall and best CPU of $runs runs
    local bw=999999 bc=999999
    for _ in $(seq "$runs"); do
        read -r w c < <(timed "$@")
        bw=$(awk -v a="$bw" -v b="$w" 'BEGIN { print (b < a) ? b : a }')
        bc=$(awk -v a="$bc" -v b="$c" 'BEGIN { print (b < a) ? b : a }')
    done
    echo "$bw $bc"
}

if [ "$what" = fps ] || [ "$what" = all ]; then
    read -r w c < <(best --headless --autoplay --seed 7 --frames "$frames")
    awk -v f="$frames" -v w="$w" -v c="$c" \
        'BEGIN { printf "fps: %d frames, %.0f frames/s by wall time (%.1f us a frame), %.0f by CPU time (%.1f us)\n", f, f / w, w / f * 1e6, f / c, c / f * 1e6 }'
fi
if [ "$what" = startup ] || [ "$what" = all ]; then
    runs=$((runs * 4))
    read -r w c < <(best --headless --seed 1 --frames 1)
    echo "startup: ${w} s wall, ${c} s CPU (best of $runs)"
fi

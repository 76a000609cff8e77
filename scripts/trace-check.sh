#!/usr/bin/env bash
# Seeded headless runs whose traces must not change across a refactor or a speed-up:
#   scripts/trace-check.sh record FILE    write one hash line per run to FILE
#   scripts/trace-check.sh compare FILE   run again and report each run whose trace differs
# Runs: the bot in both modes on four seeds, a long bot run with remote values and a misbehaving
# ad network, two monkey runs, and the alternative game's bot and monkey. Uses build/release (BUILD=... for another tree).
set -euo pipefail
cd "$(dirname "$0")/.."
mode=${1:-}; file=${2:-}
[ "$mode" = record ] || [ "$mode" = compare ] || { echo "usage: $0 record|compare FILE" >&2; exit 2; }
[ -n "$file" ] || { echo "usage: $0 record|compare FILE" >&2; exit 2; }
exe=${BUILD:-build/release}/app/hideout
[ -x "$exe" ] || { echo "trace-check: build $exe first" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

run() {  # name, then the program's options
    local name=$1; shift
    local d="$work/$name"; mkdir -p "$d"
    [ -f "$work/remote.$name" ] && cp "$work/remote.$name" "$d/remote_config.json"
    [ -f "$work/ads.$name" ] && cp "$work/ads.$name" "$d/ad_network.json"
    SDL_AUDIODRIVER=dummy "$exe" --headless --data-dir "$d" --trace "$d/trace.jsonl" "$@" >"$d/log.txt" 2>&1 || true
    printf '%s %s %s\n' "$name" "$(wc -l <"$d/trace.jsonl")" "$(sha256sum <"$d/trace.jsonl" | cut -c1-16)"
}

{
    for seed in 1 2 3 7; do run "bot$seed" --autoplay --seconds 300 --seed "$seed" & done
    printf '{"levelRateData":"2|4|6","interstitialAds_Interval":12,"interstitialAds_MinLevel":2}' >"$work/remote.remote11"
    printf '{"fillRate":0.6,"displayFailureRate":0.2,"lateSeconds":0.7,"callBackTwice":true,"adLengthSeconds":3}' >"$work/ads.remote11"
    run remote11 --autoplay --seconds 900 --seed 11 &
    for seed in 1 3; do run "monkey$seed" --monkey "$seed" --seed "$seed" --frames 30000 & done
    for seed in 3 5; do run "alt$seed" --alternative --autoplay --seconds 600 --seed "$seed" & done
    run altmonkey2 --alternative --monkey 2 --seed 2 --frames 30000 &
    wait
} | sort >"$work/result"

if [ "$mode" = record ]; then
    cp "$work/result" "$file"
    cat "$file"
else
    if diff "$file" "$work/result"; then echo "trace-check: all traces as recorded"; else echo "trace-check: traces differ" >&2; exit 1; fi
fi

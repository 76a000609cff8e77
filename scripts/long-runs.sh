#!/usr/bin/env bash
# Long seeded bot runs with remote values set and with misbehaving advertisement networks, each
# checked by scripts/trace-rules.py (the rules of the flow, advertisements, rating, attribution
# and analytics, and no screen held for minutes):
#   scripts/long-runs.sh [SECONDS]   (default 1800 game seconds a run; uses build/release, or BUILD=...)
# Also the rating run: 600 s of seed 11 with every level from 2 to 10 a rate level must reach at
# least 8 play starts. The exit status is 1 when a rule is broken.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-1800}
exe=${BUILD:-build/release}/app/hideout
[ -x "$exe" ] || { echo "long-runs: build $exe first" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

remote='{"levelRateData":"2|4|6|8|10|12","interstitialAds_MinLevel":2,"interstitialAds_Interval":12}'
late='{"fillRate":0.6,"displayFailureRate":0.2,"lateSeconds":0.7,"callBackTwice":true,"adLengthSeconds":3}'
shuffled='{"fillRate":0.8,"outOfOrder":true,"adLengthSeconds":4,"rewardSeconds":3}'
silent='{"neverCallBack":true}'

run() {  # name, seed, seconds, remote_config.json text ("" for none), ad_network.json text ("" for none)
    local name=$1 seed=$2 length=$3 d="$work/$1"
    mkdir -p "$d"
    [ -n "$4" ] && printf '%s' "$4" >"$d/remote_config.json"
    [ -n "$5" ] && printf '%s' "$5" >"$d/ad_network.json"
    SDL_AUDIODRIVER=dummy "$exe" --headless --autoplay --seconds "$length" --seed "$seed" --data-dir "$d" \
        --trace "$d/trace.jsonl" >"$d/log.txt" 2>&1 || echo "broken: $name: the program failed" >"$d/failed"
    scripts/trace-rules.py "$d/trace.jsonl" --data "$d" --seconds "$length" >"$d/rules.txt" 2>&1 || true
}

jobs_running() { jobs -rp | wc -l; }
start() {
    while [ "$(jobs_running)" -ge 4 ]; do sleep 0.5; done
    run "$@" &
}

start rated11 11 600 '{"levelRateData":"2|3|4|5|6|7|8|9|10"}' ""
for seed in 1 2 3; do start "remote$seed" "$seed" "$seconds" "$remote" ""; done
for seed in 4 5; do start "late$seed" "$seed" "$seconds" "$remote" "$late"; done
for seed in 6 7; do start "shuffled$seed" "$seed" "$seconds" "$remote" "$shuffled"; done
start silent8 8 "$seconds" "$remote" "$silent"
start shipped9 9 "$seconds" "" ""
wait

status=0
for d in "$work"/*/; do
    name=$(basename "$d")
    echo "$name: $(head -1 "$d/rules.txt")"
    if grep -h "^broken" "$d/rules.txt" "$d/failed" 2>/dev/null; then status=1; fi
done
starts=$(grep -c '"event":"play_started"' "$work/rated11/trace.jsonl" || true)
if [ "$starts" -lt 8 ]; then echo "broken: rated11: $starts play starts in 600 s (at least 8)"; status=1; fi
exit $status

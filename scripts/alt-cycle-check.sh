#!/usr/bin/env bash
# Checks the alternative game's round trip in a trace:
#
#   scripts/alt-cycle-check.sh TRACE.jsonl [LEVELS]
#   scripts/alt-cycle-check.sh --run [SECONDS] [SEED]   runs the bot headless first (default 600 s,
#                                                        seed 3; build/release, BUILD=... for another)
#
# Rules: every level play has exactly one outcome and one continue, in that order, before the next
# play (a play cut off by the end of the run may lack them); a win goes on to the next level, the
# last level's win wraps round to level 1 with the stored model removed, and a loss goes back to
# level 1 with the model removed; the level loaded next is the one the continue named. LEVELS is
# the number of level scenes (default: content/alternative/scenes.json's, less the start scene).
# Prints the plays, wins per mode and wraps; exits non-zero on the first broken rule.
set -euo pipefail
cd "$(dirname "$0")/.."
if [[ ${1:-} == --run ]]; then
    seconds=${2:-600}; seed=${3:-3}
    exe=${BUILD:-build/release}/app/hideout
    [[ -x $exe ]] || { echo "alt-cycle-check: build $exe first" >&2; exit 2; }
    work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
    SDL_AUDIODRIVER=dummy "$exe" --alternative --headless --autoplay --seconds "$seconds" --seed "$seed" \
        --trace "$work/trace.jsonl" --data-dir "$work/data" >"$work/log.txt" 2>&1
    trace=$work/trace.jsonl
    levels=
else
    trace=${1:?usage: $0 TRACE.jsonl [LEVELS] | --run [SECONDS] [SEED]}
    levels=${2:-}
fi
[[ -n $levels ]] || levels=$(($(jq '.scenes | length' content/alternative/scenes.json) - 1))

jq -r 'select(.event | test("^alt_(play_started|outcome|continue|level_loaded)$"))
       | [.t, .event, .mode, .level, .result, .from, .win, .removed] | map(tostring) | @tsv' "$trace" |
awk -F'\t' -v last="$levels" '
function fail(msg) { printf "alt-cycle-check: t=%s: %s\n", $1, msg; bad = 1; exit 1 }
# step: 0 menu (waiting for a play), 1 playing, 2 decided, 3 continued (waiting for the load)
$2 == "alt_play_started" {
    if (step == 1 || step == 2) fail("a play started before the last one had its " (step == 1 ? "outcome" : "continue"))
    if (step == 3) fail("a play started before the level " want " was loaded")
    step = 1; level = $4; mode = $3; plays++
    next
}
$2 == "alt_outcome" {
    if (step != 1) fail("an outcome outside a play")
    if ($4 != level) fail("the outcome names level " $4 " in a play of level " level)
    step = 2; won = ($5 == "win"); wins[mode] += won; played[mode]++
    next
}
$2 == "alt_continue" {
    if (step != 2) fail("a continue without an outcome before it")
    if ($6 != level) fail("the continue comes from level " $6 " after a play of level " level)
    if (($7 == "true") != won) fail("the continue says win=" $7 " after a " (won ? "win" : "loss"))
    if (won && level < last) { if ($4 != level + 1 || $8 != "false") fail("a win on level " level " continued to " $4 " removed=" $8) }
    else if ($4 != 1 || $8 != "true") fail((won ? "the last level'\''s win" : "a loss") " continued to " $4 " removed=" $8 " (want 1, removed)")
    if (won && level == last) wraps++
    if (!won) resets++
    step = 3; want = $4; continues++
    next
}
$2 == "alt_level_loaded" {
    if (step == 1 || step == 2) fail("a level was loaded during a play")
    if (step == 3 && $4 != want) fail("level " $4 " was loaded after a continue to " want)
    step = 0
    next
}
END {
    if (bad) exit 1
    if (plays == 0) { print "alt-cycle-check: no level play in the trace"; exit 1 }
    printf "alt-cycle-check: %d plays (%d continued), hide %d/%d won, seek %d/%d won, %d wraps past the last level, %d back to level 1 after a loss; all rules hold\n",
        plays, continues, wins["hide"], played["hide"], wins["seek"], played["seek"], wraps, resets
}'

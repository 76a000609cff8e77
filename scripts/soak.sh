#!/usr/bin/env bash
# Long soaks of the whole game on the sanitizer build (too long for scripts/test.sh):
#
#   scripts/soak.sh monkey [FRAMES] [SEED...]   random input, one run per seed, all in parallel
#                                               (default 100000 frames, seeds 1..10)
#   scripts/soak.sh autoplay [PLAYS] [SEED]     the bot plays PLAYS level plays (default 1000, seed 7)
#   scripts/soak.sh --alternative MODE ...      the same for the alternative game (and its bot)
#
# A run fails on a non-zero exit, any sanitizer report, or an error line in the game's log. The
# monkey mode also fails a seed whose peak memory grew 5% or more from frame 10,000 (SOAK_FROM) to the end; the
# autoplay mode prints peak memory after 50, 100, 500 and all plays and fails when the end is 5% or
# more above the figure after 50. Every run keeps its data directory, stderr and memory report in
# $SOAK_OUT/<mode>-<seed>/; a failing monkey seed repeats exactly with the command the table
# prints.
#
# Environment: HIDEOUT_BUILD_DIR (default build/sanitize, configured with the sanitize preset when
# missing; build/release for the long release soak), JOBS (default nproc), SOAK_OUT (default
# $BUILD/soak), SOAK_FROM (monkey: the frame the growth is measured from, default 10000),
# ASAN_OPTIONS (default detect_leaks=1:quarantine_size_mb=8).
#
# The long release soak: HIDEOUT_BUILD_DIR=build/release SOAK_FROM=100000 JOBS=5 \
#   scripts/soak.sh monkey 2000000 1 2 3 4 5 6 7 8 9 10
set -uo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
BUILD=${HIDEOUT_BUILD_DIR:-$ROOT/build/sanitize}
JOBS=${JOBS:-$(nproc)}
GAME=; PREFIX=
if [[ ${1:-} == --alternative ]]; then GAME=--alternative; PREFIX=alt-; shift; fi
MODE=${1:-}
[[ $MODE == monkey || $MODE == autoplay ]] || { sed -n '2,22p' "$0" | sed 's/^# \{0,1\}//'; exit 2; }
shift

if [[ ! -f $BUILD/CMakeCache.txt ]]; then
    if [[ $BUILD == "$ROOT/build/sanitize" ]]; then cmake --preset sanitize >/dev/null || exit 1
    else echo "soak: $BUILD is not a configured build directory" >&2; exit 1; fi
fi
cmake --build "$BUILD" -j "$JOBS" --target hideout >/dev/null || { echo "soak: build failed" >&2; exit 1; }
grep -q 'HIDEOUT_SANITIZE:BOOL=ON' "$BUILD/CMakeCache.txt" || echo "soak: warning: $BUILD is not a sanitizer build" >&2

export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
# The address sanitizer keeps freed memory in a quarantine (256 MB by default) to catch late uses;
# until it is full the process grows whatever the game does. Even 64 MB was not always full by
# frame 10,000 (large freed textures fill it in steps); 8 MB is, so the growth measured from
# frame 10,000 is the game's own, and a use after free is still caught within the last 8 MB freed.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:quarantine_size_mb=8}
export LSAN_OPTIONS=suppressions=$ROOT/scripts/lsan.supp
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
SANITIZER_PATTERN='AddressSanitizer|LeakSanitizer|UndefinedBehaviorSanitizer|runtime error:'
OUT=${SOAK_OUT:-$BUILD/soak}
mkdir -p "$OUT"

# peak_kib of the first report line matching a pattern, or empty.
peak_at() { grep -E -m1 "$2" "$1" 2>/dev/null | sed -n 's/.*peak_kib=\([0-9]*\).*/\1/p'; }
mib() { [[ -n $1 ]] && awk -v k="$1" 'BEGIN { printf "%.1f", k / 1024 }' || printf -- "-"; }
growth() { [[ -n $1 && -n $2 ]] && awk -v a="$1" -v b="$2" 'BEGIN { printf "%+.2f", (b - a) * 100 / a }' || printf -- "-"; }

# Runs one program under the sanitizer and records its exit code; args: dir, then hideout's options.
run_one() {
    local dir=$1; shift
    rm -rf "$dir" && mkdir -p "$dir/data"
    "$BUILD/app/hideout" $GAME --headless --data-dir "$dir/data" --memory-report "$dir/memory.txt" "$@" \
        >"$dir/stdout.txt" 2>"$dir/stderr.txt"
    echo $? >"$dir/exit"
}

# Checks a finished run; prints "exit sanitizer errors" and returns non-zero on any problem.
check_run() {
    local dir=$1 code sanitizer errors
    code=$(cat "$dir/exit" 2>/dev/null || echo "?")
    sanitizer=$(grep -E -c "$SANITIZER_PATTERN" "$dir/stderr.txt" 2>/dev/null); sanitizer=${sanitizer:-0}
    errors=$(grep -c '\[error\]' "$dir/data/hideout.log" 2>/dev/null); errors=${errors:-0}
    printf "%s %s %s" "$code" "$sanitizer" "$errors"
    [[ $code == 0 && $sanitizer == 0 && $errors == 0 ]]
}

started=$(date +%s)
if [[ $MODE == monkey ]]; then
    FRAMES=${1:-100000}; shift || true
    # The frame growth is measured from: 10,000, or SOAK_FROM (a multiple of 10,000) for long runs.
    FROM=${SOAK_FROM:-10000}
    SEEDS=("$@"); [[ ${#SEEDS[@]} -gt 0 ]] || SEEDS=(1 2 3 4 5 6 7 8 9 10)
    echo "soak: monkey, ${#SEEDS[@]} seeds x $FRAMES frames, $JOBS at a time, in $OUT" >&2
    export -f run_one; export BUILD GAME
    printf "%s\n" "${SEEDS[@]}" | xargs -P "$JOBS" -I{} bash -c \
        "run_one '$OUT/${PREFIX}monkey-{}' --monkey {} --seed {} --frames $FRAMES --memory-every 10000"
    failed=0
    printf "| seed | exit | sanitizer reports | log errors | peak at frame %s (MiB) | peak at end (MiB) | growth %% | result |\n" "$FROM"
    printf "|---|---|---|---|---|---|---|---|\n"
    for seed in "${SEEDS[@]}"; do
        dir=$OUT/${PREFIX}monkey-$seed
        status=$(check_run "$dir"); ok=$?
        read -r code sanitizer errors <<<"$status"
        early=$(peak_at "$dir/memory.txt" "^why=frame frame=$FROM ")
        end=$(peak_at "$dir/memory.txt" '^why=end ')
        g=$(growth "$early" "$end")
        if [[ $ok != 0 ]]; then result=FAIL
        elif [[ $g == - ]]; then result="FAIL (no memory figures)"; ok=1
        elif awk -v g="$g" 'BEGIN { exit !(g >= 5) }'; then result="FAIL (memory grew)"; ok=1
        else result=ok; fi
        [[ $ok == 0 ]] || failed=$((failed + 1))
        printf "| %s | %s | %s | %s | %s | %s | %s | %s |\n" "$seed" "$code" "$sanitizer" "$errors" \
            "$(mib "$early")" "$(mib "$end")" "$g" "$result"
        [[ $ok == 0 ]] || echo "  repeat: ASAN_OPTIONS=$ASAN_OPTIONS $BUILD/app/hideout $GAME --headless --monkey $seed --seed $seed --frames $FRAMES (output in $dir)" >&2
    done
else
    PLAYS=${1:-1000}
    SEED=${2:-7}
    dir=$OUT/${PREFIX}autoplay-$SEED
    echo "soak: autoplay, $PLAYS level plays, seed $SEED, in $dir" >&2
    # A generous cap on game time in case the bot stops reaching new plays (a play is ~30 s, in the
    # alternative game ~50 s).
    run_one "$dir" --autoplay --seed "$SEED" --plays "$PLAYS" --seconds $((PLAYS * 600)) --memory-every 36000
    status=$(check_run "$dir"); ok=$?
    read -r code sanitizer errors <<<"$status"
    completed=$(grep '^why=end ' "$dir/memory.txt" 2>/dev/null | sed -n 's/.*plays=\([-0-9]*\).*/\1/p')
    echo "exit $code, sanitizer reports $sanitizer, log errors $errors, plays completed ${completed:-?} of $PLAYS"
    [[ ${completed:-0} -ge $PLAYS ]] || { echo "soak: the run ended before $PLAYS plays" >&2; ok=1; }
    printf "| after plays | frame | peak (MiB) | current (MiB) |\n|---|---|---|---|\n"
    for n in 50 100 500 "$PLAYS"; do
        line=$(grep -E -m1 "^why=plays .* plays=$n " "$dir/memory.txt" 2>/dev/null)
        [[ -n $line ]] || continue
        frame=$(sed -n 's/.* frame=\([0-9]*\).*/\1/p' <<<"$line")
        peak=$(sed -n 's/.*peak_kib=\([0-9]*\).*/\1/p' <<<"$line")
        rss=$(sed -n 's/.*rss_kib=\([0-9]*\).*/\1/p' <<<"$line")
        printf "| %s | %s | %s | %s |\n" "$n" "$frame" "$(mib "$peak")" "$(mib "$rss")"
    done | awk '!seen[$0]++'
    early=$(peak_at "$dir/memory.txt" '^why=plays .* plays=50 ')
    last=$(peak_at "$dir/memory.txt" "^why=plays .* plays=$PLAYS ")
    g=$(growth "$early" "$last")
    echo "peak growth from play 50 to play $PLAYS: $g %"
    if [[ $g != - ]] && awk -v g="$g" 'BEGIN { exit !(g >= 5) }'; then echo "soak: memory grew" >&2; ok=1; fi
    failed=$ok
fi
echo "soak: $(( $(date +%s) - started )) s; $([[ $failed == 0 ]] && echo passed || echo "FAILED ($failed)")" >&2
[[ $failed == 0 ]]

#!/usr/bin/env bash
# Builds the libFuzzer targets of the data loaders with clang (build/fuzz) and runs each for
# SECONDS (default 5) from its seed corpus in tests/fuzz/corpus/<target> plus generated hostile
# seeds (nesting 100,000 deep, a megabyte-long line), with inputs up to 1 MB. Fails on any crash,
# hang, leak or sanitizer report. New inputs found go to build/fuzz/corpus/<target>, so the
# checked-in seeds stay as they are.
#
# Long runs: FUZZ_RUNS=N runs N inputs per job instead (SECONDS is then ignored) in FUZZ_JOBS
# parallel jobs (default 1) that share the corpus, so N x FUZZ_JOBS inputs in all; FUZZ_JOBS
# without FUZZ_RUNS runs that many jobs for SECONDS each; FUZZ_TARGETS="level user_data" picks
# targets.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
SECONDS_EACH=${1:-5}
read -r -a TARGETS <<<"${FUZZ_TARGETS:-preferences user_data level deployment remote_config ad_network analytics input_script alt_scene alt_behaviour}"
MAX_LEN=1048576
BUILD=build/fuzz
JOBS=${FUZZ_BUILD_JOBS:-$(nproc)}

CC=clang CXX=clang++ cmake -S . -B "$BUILD" -DHIDEOUT_FUZZ=ON -DHIDEOUT_TESTS=OFF -DHIDEOUT_BENCH=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" >/dev/null
cmake --build "$BUILD" -j "$JOBS" --target "${TARGETS[@]/#/fuzz_}"

# Hostile seeds too large to keep in the repository: made here, once per build tree.
SEEDS=$BUILD/seeds
brackets() { head -c "$2" /dev/zero | tr '\0' "$1"; }
make_seeds() {
  local dir=$SEEDS/$1; mkdir -p "$dir"
  if [[ $1 == input_script ]]; then
    { printf 'at '; brackets 9 1000000; printf ' tap Button\n'; } >"$dir/long_line.txt"
    for i in $(seq 1 3000); do echo "at soon tap $i"; done >"$dir/many_errors.txt"
    return
  fi
  { brackets '[' 100000; brackets ']' 100000; } >"$dir/deep_list.json"
  { printf '{"level": '; brackets '[' 40; brackets ']' 40; printf '}'; } >"$dir/deep_member.json"
  { printf '{"a":'; for _ in $(seq 1 5000); do printf '{"a":'; done; printf '1'; brackets '}' 5001; } >"$dir/deep_object.json"
  { printf '{"name": "'; brackets n 1000000; printf '"}'; } >"$dir/long_text.json"
}

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
failed=()
for t in "${TARGETS[@]}"; do
  work="$BUILD/corpus/$t"
  mkdir -p "$work" "$BUILD/artifacts/$t"
  [[ -d $SEEDS/$t ]] || make_seeds "$t"
  if [[ -n ${FUZZ_RUNS:-} ]]; then
    limit=(-runs="$FUZZ_RUNS" -jobs="${FUZZ_JOBS:-1}" -workers="${FUZZ_JOBS:-1}")
    echo "fuzz_$t: $FUZZ_RUNS runs"
  else
    limit=(-max_total_time="$SECONDS_EACH")
    [[ -n ${FUZZ_JOBS:-} ]] && limit+=(-jobs="$FUZZ_JOBS" -workers="$FUZZ_JOBS")
    echo "fuzz_$t: ${SECONDS_EACH}s"
  fi
  # Parallel jobs write a log each (fuzz-N.log) into the working directory: a folder per target.
  logs=$ROOT/$BUILD/jobs/$t
  rm -rf "$logs" && mkdir -p "$logs"
  if ! (cd "$logs" && "$ROOT/$BUILD/tests/fuzz/fuzz_$t" "${limit[@]}" -max_len=$MAX_LEN -timeout=10 \
      -rss_limit_mb=2048 -artifact_prefix="$ROOT/$BUILD/artifacts/$t/" -print_final_stats=1 \
      "$ROOT/$work" "$ROOT/tests/fuzz/corpus/$t" "$ROOT/$SEEDS/$t") >"$BUILD/fuzz_$t.log" 2>&1; then
    failed+=("$t")
    tail -n 60 "$BUILD/fuzz_$t.log"
    tail -n 30 "$logs"/fuzz-*.log 2>/dev/null || true
  else
    grep -h -E "stat::number_of_executed_units|cov:" "$BUILD/fuzz_$t.log" "$logs"/fuzz-*.log 2>/dev/null | tail -n 2 || true
  fi
done
if ((${#failed[@]})); then
  echo "fuzzing failed: ${failed[*]} (inputs in $BUILD/artifacts/)"
  exit 1
fi
if [[ -n ${FUZZ_RUNS:-} ]]; then each="$FUZZ_RUNS runs x ${FUZZ_JOBS:-1} jobs"; else each="${SECONDS_EACH}s"; fi
echo "fuzzing: ${#TARGETS[@]} targets ran $each each without a finding"

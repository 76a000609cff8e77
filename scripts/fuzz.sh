#!/usr/bin/env bash
# Builds the libFuzzer targets of the data loaders with clang (build/fuzz) and runs each for
# SECONDS (default 5) from its seed corpus in tests/fuzz/corpus/<target>. Fails on any crash,
# hang, leak or sanitizer report. New inputs found go to build/fuzz/corpus/<target>, so the
# checked-in seeds stay as they are.
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_EACH=${1:-5}
TARGETS=(preferences user_data level deployment remote_config ad_network input_script alt_scene alt_behaviour)
BUILD=build/fuzz
JOBS=${FUZZ_BUILD_JOBS:-$(nproc)}

CC=clang CXX=clang++ cmake -S . -B "$BUILD" -DHIDEOUT_FUZZ=ON -DHIDEOUT_TESTS=OFF -DHIDEOUT_BENCH=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" >/dev/null
cmake --build "$BUILD" -j "$JOBS" --target "${TARGETS[@]/#/fuzz_}"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
failed=()
for t in "${TARGETS[@]}"; do
  work="$BUILD/corpus/$t"
  mkdir -p "$work" "$BUILD/artifacts/$t"
  echo "fuzz_$t: ${SECONDS_EACH}s"
  if ! "$BUILD/tests/fuzz/fuzz_$t" -max_total_time="$SECONDS_EACH" -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix="$BUILD/artifacts/$t/" -print_final_stats=1 \
      "$work" "tests/fuzz/corpus/$t" >"$BUILD/fuzz_$t.log" 2>&1; then
    failed+=("$t")
    tail -n 60 "$BUILD/fuzz_$t.log"
  else
    grep -E "stat::number_of_executed_units|cov:" "$BUILD/fuzz_$t.log" | tail -n 2 || true
  fi
done
if ((${#failed[@]})); then
  echo "fuzzing failed: ${failed[*]} (inputs in $BUILD/artifacts/)"
  exit 1
fi
echo "fuzzing: ${#TARGETS[@]} targets ran ${SECONDS_EACH}s each without a finding"

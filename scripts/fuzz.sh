#!/usr/bin/env bash
# Builds the fuzz preset and runs every libFuzzer target under fuzz/targets/ for a bounded time, all targets at
# once, each on a copy of its committed seed corpus (fuzz/corpus/<target>/). New inputs and anything found go
# to build/fuzz/runs/<target>/, never into the repository. Fails when any target finds a crash, a hang, a
# leak or a sanitizer report, and says where the reproducer is.
#
# Usage: scripts/fuzz.sh [seconds-per-target] [target...]   (default: 60 seconds, every target)
# FUZZ_JOBS caps how many targets run at the same time (default: all of them, so the wall time stays the
# given seconds whatever the machine).
set -euo pipefail
seconds="${1:-60}"
shift || true
cd "$(dirname "$0")/.."
root="$PWD"

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)"

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for source in fuzz/targets/*.cpp; do targets+=("$(basename "$source" .cpp)"); done
fi

runs="$root/build/fuzz/runs"
rm -rf "$runs"
mkdir -p "$runs"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

# One target: its corpus copy, its log, its artifacts and its scratch files in its own folder.
run_one() {
  local target="$1" run="$runs/$1"
  mkdir -p "$run/corpus" "$run/tmp"
  cp -r "$root/fuzz/corpus/$target/." "$run/corpus/"
  # A target's own dictionary of tokens, else the JSON one: most inputs are JSON or numbers.
  local dictionary="$root/fuzz/dictionaries/$target.dict"
  [ -f "$dictionary" ] || dictionary="$root/fuzz/dictionaries/json.dict"
  if TMPDIR="$run/tmp" "$root/build/fuzz/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 \
      -rss_limit_mb=2048 -dict="$dictionary" -print_final_stats=1 -artifact_prefix="$run/" "$run/corpus" \
      >"$run/log" 2>&1; then
    touch "$run/passed"
    echo "fuzz: $target ok: $(grep -o 'Done [0-9]* runs in [0-9]* second(s)' "$run/log" | tail -1)," \
         "corpus $(find "$root/fuzz/corpus/$target" -type f | wc -l) -> $(find "$run/corpus" -type f | wc -l)"
  else
    echo "fuzz: $target FAILED (log $run/log)"
    grep -E '^(==[0-9]+==ERROR|SUMMARY|.*runtime error|artifact_prefix|Test unit written)' "$run/log" | head -20 || true
    return 1
  fi
}
export -f run_one
export root runs seconds

jobs="${FUZZ_JOBS:-${#targets[@]}}"
echo "fuzz: ${#targets[@]} targets, ${seconds} s each, ${jobs} at a time"
status=0
printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one "$@"' _ {} || status=1
passed=$(find "$runs" -maxdepth 2 -name passed | wc -l)
[ "$status" -eq 0 ] || echo "fuzz: reproduce with build/fuzz/fuzz/fuzz_<target> <artifact>" \
                            "(TIDEPOOL_FUZZ_LOG=1 shows the game's log lines)"
echo "fuzz: $passed passed, $((${#targets[@]} - passed)) failed"
exit "$status"

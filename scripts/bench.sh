#!/usr/bin/env bash
# Builds the optimised preset and runs every benchmark program (engine, game, and render where that target
# exists), printing their tables. Usage: scripts/bench.sh [Google Benchmark flags]
# The flags go to every program, e.g. --benchmark_filter=MiniGameFrame or --benchmark_repetitions=3.
# JOBS sets the build's parallel jobs (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/release
cmake --preset release >/dev/null
targets=$(cmake --build "$build" --target help | sed -n 's/^\(tidepool_[a-z0-9_]*_bench\):.*/\1/p')
# Engine, game and render first, in that order; any other benchmark program after them.
ordered=()
for name in tidepool_engine_bench tidepool_game_bench tidepool_render_bench; do
  if grep -qx "$name" <<<"$targets"; then ordered+=("$name"); fi
done
for name in $targets; do
  case " ${ordered[*]} " in *" $name "*) ;; *) ordered+=("$name") ;; esac
done
if [ ${#ordered[@]} -eq 0 ]; then
  echo "bench.sh: no benchmark target in $build (is TIDEPOOL_BENCH on?)" >&2
  exit 1
fi
cmake --build --preset release -j "${JOBS:-$(nproc)}" --target "${ordered[@]}"

echo "machine: $(nproc) cores, $(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1)"
echo "load average at start: $(cut -d' ' -f1-3 /proc/loadavg)"
for name in "${ordered[@]}"; do
  program=$(find "$build/bench" -type f -name "$name" -perm -u+x | head -n 1)
  echo
  echo "== $name"
  "$program" "$@"
done

#!/usr/bin/env bash
# Runs every benchmark program on one core (taskset -c 0, or BENCH_CORE), five repetitions of each (set
# BENCH_REPETITIONS for more or fewer), keeps their JSON results in BUILD/bench-results/ and
# prints the results table of bench/README.md from them. The windowed runs need a display: when
# there is none and Xvfb is installed, a virtual one is started for them and stopped after.
set -euo pipefail
build=${1:-build}
out="$build/bench-results"
repetitions=${BENCH_REPETITIONS:-5}
core=${BENCH_CORE:-0}
mkdir -p "$out"
rm -f "$out"/*.json

xvfb=""
stop_display() { if [ -n "$xvfb" ]; then kill "$xvfb" 2>/dev/null || true; fi; }
trap stop_display EXIT
if [ -z "${DISPLAY:-}" ] && command -v Xvfb > /dev/null; then
  for n in $(seq 90 120); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 1280x2000x24 -nolisten tcp > /dev/null 2>&1 &
    xvfb=$!
    export DISPLAY=":$n"
    sleep 1
    break
  done
fi

status=0
for bench in "$build"/bench/*_bench; do
  [ -x "$bench" ] || continue
  name=$(basename "$bench")
  echo "== $name"
  taskset -c "$core" "$bench" --benchmark_repetitions="$repetitions" --benchmark_display_aggregates_only=true \
    --benchmark_out="$out/$name.json" --benchmark_out_format=json || status=1
done
echo
"$build"/bench/bench_table "$out" | tee "$out/table.md"
exit $status

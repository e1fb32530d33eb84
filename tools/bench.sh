#!/usr/bin/env bash
# Runs every benchmark program on one core and prints its table.
set -euo pipefail
build=${1:-build}
status=0
for bench in "$build"/bench/*_bench; do
  [ -x "$bench" ] || continue
  echo "== $(basename "$bench")"
  taskset -c 0 "$bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true || status=1
done
exit $status

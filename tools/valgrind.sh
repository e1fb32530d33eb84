#!/usr/bin/env bash
# valgrind memcheck over one whole level of each type, headless, from the level's load through
# its result screen and reward to the reload: both played by the autoplay bot. Fails on any invalid
# access or use of an uninitialised value, and on any leak (definitely or indirectly lost).
# What is still reachable at exit is named in the report: the game keeps it on purpose.
#   tools/valgrind.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
command -v valgrind >/dev/null || { echo "valgrind is missing: sudo apt-get install -y valgrind"; exit 1; }
out="$build/valgrind"
mkdir -p "$out"
rm -rf "$out/data-runner" "$out/data-dome"

check() {
  local name=$1
  shift
  local log="$out/$name.log"
  echo "valgrind: $name level ..."
  if ! valgrind --tool=memcheck --error-exitcode=99 --leak-check=full --show-leak-kinds=all \
    --errors-for-leak-kinds=definite,indirect --track-origins=yes --num-callers=30 \
    --log-file="$log" "$build/escort" "$@" >"$out/$name.out" 2>&1; then
    echo "valgrind: $name: errors or leaks, see $log"
    grep -E 'ERROR SUMMARY|definitely lost|indirectly lost' "$log" || true
    return 1
  fi
  grep -E 'ERROR SUMMARY|in use at exit|All heap blocks|definitely lost|indirectly lost|possibly lost|still reachable' \
    "$log" | sed 's/^==[0-9]*== */  /'
  grep -q 'level results: [1-9]' "$out/$name.out" || { echo "valgrind: $name: the level never ended"; return 1; }
  grep -q 'scene loads: [2-9]' "$out/$name.out" || { echo "valgrind: $name: the scene never loaded again"; return 1; }
}

status=0
check runner sim --scene runner --bot --seconds 30 --data "$out/data-runner" || status=1
check dome sim --scene dome --fps 50 --seed 4 --seconds 45 --bot --data "$out/data-dome" || status=1
exit $status

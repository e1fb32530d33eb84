#!/usr/bin/env bash
# Plays a fixed set of runs and writes what each produced (its trace, its summary, a few frames)
# into one folder. A change meant to keep behaviour compares two folders made before and after:
#
#   tools/trace-corpus.sh build /tmp/before      # on the old commit
#   tools/trace-corpus.sh build /tmp/after       # on the new one
#   tools/trace-corpus.sh --compare /tmp/before /tmp/after
#
# The runs: both level types played by the bot at seeds 1 to 5 (the hero and the camera watched
# every frame), the result screen after a completion and after a failure, every runner layout
# with the bot, and a short balance run.
set -euo pipefail

if [ "${1:-}" = "--compare" ]; then
  [ $# -eq 3 ] || { echo "usage: $0 --compare BEFORE AFTER" >&2; exit 2; }
  if diff -rq "$2" "$3"; then
    echo "same: $(find "$2" -type f | wc -l) files byte for byte"
    exit 0
  fi
  echo "DIFFERENT (diff -r $2 $3 shows where)" >&2
  exit 1
fi

escort=$(realpath "${1:-build}")/escort
out=${2:?usage: $0 BUILD_DIR OUT_DIR}
[ -x "$escort" ] || { echo "no game at $escort: build first" >&2; exit 2; }
rm -rf "$out"
mkdir -p "$out"

# Each run's summary goes to a file beside its trace.
sim() {
  local name=$1
  shift
  "$escort" sim "$@" --trace "$out/$name.jsonl" > "$out/$name.txt" 2>&1
}

for seed in 1 2 3 4 5; do
  sim "runner-bot-$seed" --scene runner --bot --seed "$seed" --seconds 60 --watch Hero --watch Camera
  sim "dome-bot-$seed" --scene dome --bot --seed "$seed" --seconds 60 --watch Runner --watch Camera
done
sim careless-runner --scene runner --careless --seed 7 --seconds 40 --watch Hero
sim careless-dome --scene dome --careless --seed 7 --seconds 40 --watch Runner
for level in 1 2 3 4 5 6 7 8 9 10; do
  sim "runner-level-$level" --scene runner --bot --level "$level" --seed 3 --seconds 30
done
sim results-complete --scene results --complete 1,1.0,37,3 --seconds 12
sim results-fail --scene results --fail 1,0.1 --seconds 6
sim runner-script-win --scene runner --input tests/run/scripts/win_cycle1.jsonl --seconds 30 --watch Hero
sim runner-script-fail --scene runner --level 3 --input tests/run/scripts/fail_cycle3.jsonl --seconds 30 --watch Hero

(cd "$out" && "$escort" balance --runs 2 --csv balance.csv --chart "" > balance.txt 2>&1)

shot() {
  local name=$1
  shift
  "$escort" shot --screen 360x640 "$@" -o "$out/$name.png" > /dev/null
}
shot start --scene runner --at 0.6
shot squad --scene runner --bot --at 5.0
shot dome --scene dome --bot --at 6.0
shot victory --scene runner --bot --at 17.0
shot defeat --scene results --fail 0.5,0.1 --at 3.0

echo "corpus written to $out: $(find "$out" -type f | wc -l) files"

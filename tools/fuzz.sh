#!/usr/bin/env bash
# Fuzzes the scene/template loader and the input-script reader under ASan and UBSan with
# libFuzzer (clang), each for SECONDS on JOBS workers. The scene fuzzer starts from every file
# under assets/ and every kept regression, with a dictionary of the names those files use.
# Inputs that crash, hang or leak land in build-fuzz/findings/; once fixed, keep each in
# tests/data/fuzz/ (scene files) so the regression test runs it for good.
#   tools/fuzz.sh [SECONDS] [JOBS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-300}
jobs=${2:-$(nproc)}
out=build-fuzz
command -v clang++ >/dev/null || { echo "clang is missing: sudo apt-get install -y clang libclang-rt-dev"; exit 1; }

cmake -S . -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
  -DCMAKE_CXX_COMPILER=clang++ -DESCORT_FUZZ=ON -DESCORT_WERROR=OFF >/dev/null
cmake --build "$out" -j "$jobs" --target scene_file_fuzz input_script_fuzz

mkdir -p "$out/findings"
rm -rf "$out/corpus" "$out/logs" && mkdir -p "$out/corpus/scene" "$out/corpus/input" "$out/logs"
find assets tests/data/fuzz -name '*.json' -exec cp {} "$out/corpus/scene/" \;
n=0
for f in $(find tests -name '*.jsonl'); do cp "$f" "$out/corpus/input/$((n++)).jsonl"; done

# Every quoted name in the game's files, as a token the fuzzer may splice in.
grep -rhoE '"[A-Za-z_#][A-Za-z0-9_ ()/#.:-]{0,40}"' assets | sort -u |
  sed 's/\\/\\\\/g; s/"/\\"/g; s/^/"/; s/$/"/' >"$out/scene_files.dict"

run() {
  local name=$1 corpus=$2
  shift 2
  (cd "$out/logs" && mkdir -p "$name" && cd "$name" &&
    ASAN_OPTIONS=detect_leaks=1 "../../$name" "../../corpus/$corpus" "$@" -max_total_time="$seconds" -timeout=10 \
      -rss_limit_mb=2048 -artifact_prefix=../../findings/ -jobs="$jobs" -workers="$jobs" >/dev/null 2>&1) || true
  local runs
  runs=$(cat "$out/logs/$name"/fuzz-*.log 2>/dev/null | awk '/^Done [0-9]+ runs/ {n += $2} END {print n + 0}')
  echo "$name: ${runs:-0} executions in ${seconds} s on $jobs workers"
}
run scene_file_fuzz scene -dict=../../scene_files.dict
run input_script_fuzz input

if [ -n "$(ls -A "$out/findings")" ]; then
  echo "findings (crashes, hangs or leaks) in $out/findings:"
  ls -l "$out/findings"
  exit 1
fi
echo "no findings"

#!/usr/bin/env bash
# Runs the suite through CTest and prints one line per test, at most 120 columns wide, then
# CTest's own summary. A failing test's output follows its line; a skipped test's reason is
# named in the summary. Extra arguments go to CTest (e.g. -R Loader, -L engine).
#
#   tools/test.sh BUILD_DIR JOBS [CTEST ARGS...]
set -uo pipefail
build=${1:-build}
jobs=${2:-$(nproc)}
shift $(($# < 2 ? $# : 2))
width=120

ctest --test-dir "$build" --output-on-failure -j "$jobs" "$@" 2>&1 | awk -v width="$width" \
  -v logfile="$build/Testing/Temporary/LastTest.log" '
function fit(text) { return length(text) <= width ? text : substr(text, 1, width - 3) "..." }

# What a skipped test said about why, from the log CTest keeps of every test it ran.
function skipReasons(   line, name, after) {
  while ((getline line < logfile) > 0) {
    if (line ~ /^[0-9]+\/[0-9]+ Test: /) { sub(/^[0-9]+\/[0-9]+ Test: /, "", line); name = line; after = 0 }
    else if (line ~ /: Skipped$/) after = 1
    else if (after && line ~ /^\[  SKIPPED \]/) after = 0
    else if (after && line != "") { reason[name] = (name in reason) ? reason[name] " " line : line; sub(/^ +/, "", reason[name]) }
  }
  close(logfile)
}

/^Internal ctest changing into directory/ || /^ *Start +[0-9]+: / { next }

# " 12/403 Test #101: Name ........   Passed    0.04 sec"
match($0, /^ *[0-9]+\/[0-9]+ +Test +#[0-9]+: /) {
  counter = $1
  rest = substr($0, RLENGTH + 1)
  seconds = 0
  if (match(rest, / +[0-9.]+ sec$/)) {
    seconds = substr(rest, RSTART, RLENGTH - 4) + 0
    rest = substr(rest, 1, RSTART - 1)
  }
  name = rest; status = ""
  if (match(rest, / \.+ *\**/)) { name = substr(rest, 1, RSTART - 1); status = substr(rest, RSTART + RLENGTH) }
  sub(/ +$/, "", status)
  print fit(sprintf("%8s  %-8s %7.2f s  %s", counter, status, seconds, name))
  next
}

/^The following tests did not run:/ { skipReasons(); print; listing = 1; next }
listing && /\(Skipped\)$/ {
  line = $0; sub(/^\t/, "  ", line)
  name = line; sub(/^ *[0-9]+ - /, "", name); sub(/ \(Skipped\)$/, "", name)
  print fit(line)
  print fit("      why: " ((name in reason) ? reason[name] : "(the test gave no reason)"))
  next
}
{ listing = listing && /^\t/; print }
'
exit "${PIPESTATUS[0]}"

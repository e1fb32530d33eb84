#!/usr/bin/env bash
# The browser tests (tests/web/): the web build in build-web/ played in headless Chromium by
# node's test runner, a test file at a time on each of JOBS jobs. The native build in build/
# says where its bot steers and reads the saves back.
#   tools/test-web.sh [JOBS]
set -euo pipefail
jobs=${1:-2}
cd "$(dirname "$0")/.."

if [ ! -f build-web/index.html ] || [ ! -f build-web/escort.wasm ]; then
  echo "test-web: no web build in build-web/ (make web makes it)"
  exit 1
fi
if [ ! -x build/escort ]; then
  echo "test-web: no native game in build/ (make build makes it)"
  exit 1
fi

flags=(--test-reporter=spec)
node --help | grep -q -- '--test-concurrency' && flags+=("--test-concurrency=$jobs")
exec node --test "${flags[@]}" tests/web/*.test.js

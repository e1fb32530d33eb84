#!/usr/bin/env bash
# Makes the README's phone screenshots again (docs/screenshots/web-*.png): the pictures the
# browser tests take of the web build in build-web/ as they play it on each phone.
set -euo pipefail
cd "$(dirname "$0")/.."
ESCORT_WEB_SHOTS=docs/screenshots node --test --test-reporter=spec tests/web/play-*.test.js
ls -l docs/screenshots/web-*.png

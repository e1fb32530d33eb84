#!/usr/bin/env bash
# Remakes the README's screenshots from the game itself: headless frames of the real scenes,
# played by the autoplay bot, at moments picked for what they show.
set -euo pipefail
escort=${1:-build/escort}
out=${2:-docs/screenshots}
mkdir -p "$out"
shot() { "$escort" shot --screen 540x960 "$@" > /dev/null; }

shot --scene runner --at 0.6 -o "$out/start.png"
shot --scene runner --bot --at 5.0 -o "$out/squad.png"
shot --scene runner --bot --at 6.5 -o "$out/shooters.png"
shot --scene dome --bot --at 6.0 -o "$out/dome.png"
shot --scene runner --bot --at 17.0 -o "$out/victory.png"
ls -l "$out"

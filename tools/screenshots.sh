#!/usr/bin/env bash
# Remakes the README's screenshots from the game itself: headless frames of the real scenes,
# played by the autoplay bot, at moments picked for what they show.
set -euo pipefail
escort=${1:-build/escort}
out=${2:-docs/screenshots}
mkdir -p "$out"
shot() { "$escort" shot --screen 540x960 "$@" > /dev/null; }

# The first shooter stands on cycle 6: a save the bot has played up to it.
save=$(mktemp -d)
trap 'rm -rf "$save"' EXIT
"$escort" sim --scene runner --bot --data "$save/level6" --seconds 100 > /dev/null

shot --scene runner --at 0.6 -o "$out/start.png"
shot --scene runner --bot --at 5.0 -o "$out/squad.png"
shot --scene runner --bot --data "$save/level6" --at 6.0 -o "$out/shooters.png"
shot --scene dome --bot --at 6.0 -o "$out/dome.png"
shot --scene runner --bot --at 17.0 -o "$out/victory.png"
# A 19.5:9 phone: the level's bar, counters and gear go with the top of the screen.
"$escort" shot --screen 540x1170 --scene dome --bot --at 4.0 -o "$out/tall.png" > /dev/null
ls -l "$out"

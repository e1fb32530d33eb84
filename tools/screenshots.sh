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

# The shop, on the savings of five levels: the top hat and the berets bought, the helmets too
# dear for what is left; then what was bought worn in both level types.
cp -r "$save/level6" "$save/shop"
printf '%s\n' '{"t": 0.3, "tap": "ShopButton"}' '{"t": 0.6, "tap": "HeroTopHat"}' '{"t": 0.9, "tap": "GuardsBeret"}' \
  '{"t": 1.2, "tap": "GuardsHelmet"}' > "$save/shop.jsonl"
shot --scene runner --data "$save/shop" --input "$save/shop.jsonl" --at 1.5 -o "$out/shop.png"
"$escort" shot --screen 400x866 --scene runner --data "$save/shop" --input "$save/shop.jsonl" --at 1.5 \
  -o "$out/shop-tall.png" > /dev/null
shot --scene runner --data "$save/shop" --bot --at 3.0 -o "$out/looks-runner.png"
shot --scene dome --data "$save/shop" --at 0.6 -o "$out/looks-dome.png"
ls -l "$out"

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
inputs=$(mktemp -d)
trap 'rm -rf "$save" "$inputs"' EXIT
"$escort" sim --scene runner --bot --data "$save/level6" --seconds 100 > /dev/null

shot --scene runner --at 0.6 -o "$out/start.png"
shot --scene runner --bot --at 5.0 -o "$out/squad.png"
shot --scene runner --bot --data "$save/level6" --at 6.0 -o "$out/shooters.png"
shot --scene dome --bot --at 6.0 -o "$out/dome.png"
shot --scene runner --bot --at 17.0 -o "$out/victory.png"
# A 19.5:9 phone: the level's bar, counters and gear go with the top of the screen.
"$escort" shot --screen 540x1170 --scene dome --bot --at 4.0 -o "$out/tall.png" > /dev/null

# What a new player sees, each at 9:16 and on a 9:19.5 phone (docs/first-minute.md): cycle 3
# from a save the bot has played up to it, the dome's first seconds, the settings.
"$escort" sim --scene runner --bot --data "$save/level3" --seconds 38 > /dev/null
scripts=$(dirname "$0")/../tests/run/scripts
echo '{"t": 0.5, "tap": "Start"}' > "$inputs/start.jsonl"
echo '{"t": 0.3, "tap": "SettingsButton"}' > "$inputs/settings.jsonl"
for shape in 450x800 400x866; do
  at() { "$escort" shot --screen "$shape" "$@" > /dev/null; }
  width=${shape%x*}
  # A drag of a quarter of the screen's width, from the middle: the hero goes one lane over.
  printf '{"t": 0.5, "tap": "Start"}\n{"t": 1.0, "press": [%d, 600]}\n{"t": 1.2, "move": [%d, 600]}\n{"t": 1.3, "release": true}\n' \
    $((width / 2)) $((width / 2 + width / 4)) > "$inputs/steer.jsonl"
  at --scene runner --bot --data "$save/level3" --at 3.5 -o "$out/framing-$shape.png"
  at --scene runner --data "$save/level3" --input "$scripts/win_cycle3.jsonl" --at 4.55 -o "$out/hit-$shape.png"
  at --scene runner --input "$inputs/steer.jsonl" --at 2.0 -o "$out/steer-$shape.png"
  at --scene dome --at 0.5 -o "$out/dome-start-$shape.png"
  at --scene dome --input "$inputs/start.jsonl" --at 7.9 -o "$out/dome-low-$shape.png"
  at --scene dome --bot --at 12.0 -o "$out/dome-grown-$shape.png"
  at --scene runner --input "$inputs/settings.jsonl" --at 0.8 -o "$out/settings-$shape.png"
done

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

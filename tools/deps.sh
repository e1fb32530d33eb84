#!/usr/bin/env bash
# Installs the Debian packages the game needs to build, test and play, when any is missing.
# As root it runs apt-get; otherwise it prints the exact command and stops.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config make
  libglm-dev libbullet-dev libsdl2-dev nlohmann-json3-dev libsqlite3-dev libcli11-dev
  libgtest-dev libgmock-dev libbenchmark-dev libstb-dev libimgui-dev fonts-dejavu-core
  libgl-dev libegl-dev libgles-dev libgl1-mesa-dri libegl-mesa0
  xvfb xauth
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  echo "Installing ${#missing[@]} missing packages:"
  echo "${missing[*]}" | fold -s -w 116 | sed 's/^/  /'
  export DEBIAN_FRONTEND=noninteractive
  # apt and dpkg say a great deal (dpkg's "Reading database ... 5%" runs to thousands of
  # columns): one line is shown for each package unpacked and set up, and the end of what they
  # said only when something fails.
  log=$(mktemp)
  trap 'rm -f "$log"' EXIT
  if ! { apt-get update -qq && apt-get install -y -qq --no-install-recommends -o Dpkg::Use-Pty=0 \
      "${missing[@]}"; } 2>&1 | tee "$log" | { grep --line-buffered -E '^(Unpacking|Setting up) ' || true; } |
      cut -c1-120; then
    echo "The packages could not be installed; apt said:" >&2
    tail -n 40 "$log" | cut -c1-120 >&2
    exit 1
  fi
else
  echo "These Debian packages are missing: ${missing[*]}"
  echo "Install them with:"
  echo "  sudo apt-get install -y --no-install-recommends ${missing[*]}"
  exit 1
fi

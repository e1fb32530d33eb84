#!/usr/bin/env bash
# Installs what the browser tests need, when any is missing: Debian's Chromium (headless, WebGL 2
# through SwiftShader), Node.js to drive it, Python for the build's server. As root it runs
# apt-get quietly; otherwise it prints the exact command and stops. The driver needs no npm
# package: it speaks the DevTools protocol over Chromium's debugging pipe itself.
set -euo pipefail

packages=(chromium python3)
command -v node > /dev/null || packages+=(nodejs)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  echo "Installing for the browser tests: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  log=$(mktemp)
  if ! { apt-get update -qq && apt-get install -y -qq --no-install-recommends "${missing[@]}"; } > "$log" 2>&1; then
    tail -n 30 "$log"
    rm -f "$log"
    exit 1
  fi
  rm -f "$log"
else
  echo "These Debian packages are missing: ${missing[*]}"
  echo "Install them with:"
  echo "  sudo apt-get install -y --no-install-recommends ${missing[*]}"
  exit 1
fi

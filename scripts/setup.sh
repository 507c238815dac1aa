#!/usr/bin/env bash
# Installs what the project needs from Debian's packages; quick when all is there.
set -euo pipefail
PKGS=(build-essential cmake ninja-build ccache qt6-base-dev libgtest-dev libgmock-dev
      libbenchmark-dev fonts-ipafont-mincho fonts-ipafont-gothic poppler-utils xvfb xauth
      fontconfig imagemagick qt6-translations-l10n qt6-l10n-tools libxcb1-dev qt6-base-private-dev libxcb-xinput-dev openbox icewm fluxbox wmctrl xdotool x11-utils)
missing=()
for p in "${PKGS[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if ((${#missing[@]})); then
  SUDO=""
  if [ "$(id -u)" != 0 ]; then SUDO="sudo"; fi
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

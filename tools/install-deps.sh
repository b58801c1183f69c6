#!/usr/bin/env bash
# Installs the Debian 12 packages that build, run and test Zibbit. The one list the README and CI share.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev
  libopenal-dev libvorbis-dev
  libbox2d-dev libpugixml-dev nlohmann-json3-dev libunibreak-dev libsqlite3-dev
  libespeak-ng-dev espeak-ng-data
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-sil-andika fonts-mplus fonts-nanum fonts-wqy-microhei fonts-opendyslexic
  xvfb xauth
  librsvg2-bin fonttools vorbis-tools
)

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all packages present"
  exit 0
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"

#!/usr/bin/env bash
# Installs every Debian 12 package the game and its tests need. Safe to run again:
# packages already present are skipped, and apt is only touched when something is missing.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config git python3
  libsdl2-dev libglm-dev nlohmann-json3-dev libsqlite3-dev
  libcurl4-openssl-dev libcpp-httplib-dev libfmt-dev libfreetype-dev
  libpng-dev fonts-wqy-microhei python3-glad python3-matplotlib
  libgtest-dev libgmock-dev googletest libbenchmark-dev libbullet-dev
  clang-14 libclang-rt-14-dev clang-format-14 clang-tidy-14 lld-14 ccache
  xvfb xauth mesa-utils libgl1-mesa-dri libegl-mesa0 desktop-file-utils
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"

#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need. Safe to run again:
# it does nothing (and prints nothing) when everything is present.
set -euo pipefail

PACKAGES=(
    build-essential cmake pkg-config ccache
    libtinyxml-dev libzip-dev libsdl2-dev libstb-dev libbullet-dev
    libopenal-dev libsndfile1-dev
    libepoxy-dev libglm-dev libtinygltf-dev nlohmann-json3-dev libfreetype-dev fonts-dejavu-core
    xvfb xauth xdotool libgl1 libgl1-mesa-dri libglx-mesa0 libegl-mesa0
    libgtest-dev libgmock-dev libbenchmark-dev
    clang libclang-rt-14-dev
    python3
)

missing=()
for p in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null

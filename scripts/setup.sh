#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need. Safe to run again:
# it does nothing (and prints nothing) when everything is present.
set -euo pipefail

PACKAGES=(
    build-essential cmake pkg-config ccache
    libtinyxml-dev libzip-dev libsdl2-dev libstb-dev libbullet-dev
    libopenal-dev libsndfile1-dev libpng-dev libjpeg62-turbo-dev
    libepoxy-dev libx11-dev libglm-dev libtinygltf-dev nlohmann-json3-dev libfreetype-dev fonts-dejavu-core
    xvfb xauth xdotool libgl1 libgl1-mesa-dri libglx-mesa0 libegl-mesa0
    libgtest-dev libgmock-dev libbenchmark-dev
    clang libclang-rt-14-dev
    python3 locales
)

missing=()
for p in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
# The number tests need a locale that writes a decimal comma.
ensure_comma_locale() {
    locale -a 2>/dev/null | grep -ix 'de_DE\.utf-\?8' >/dev/null && return 0
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    echo "Generating locale de_DE.UTF-8"
    $sudo sed -i 's/^# *\(de_DE\.UTF-8 UTF-8\)/\1/' /etc/locale.gen
    grep -q '^de_DE\.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' | $sudo tee -a /etc/locale.gen >/dev/null
    $sudo locale-gen >/dev/null
}

[ ${#missing[@]} -eq 0 ] && { ensure_comma_locale; exit 0; }

echo "Installing: ${missing[*]}"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
ensure_comma_locale

#!/usr/bin/env bash
# Builds the game and starts it. With no display it runs headless; SOLVARA_MAX_FRAMES=N ends
# a headless run after N frames.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --parallel "$(nproc)" --target Launcher Game
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -z "${SOLVARA_MAX_FRAMES:-}" ]; then
    echo "No display: running headless. Set SOLVARA_MAX_FRAMES=N to end after N frames."
fi
cd build/Bin
exec ./Launcher

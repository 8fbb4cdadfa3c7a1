#!/usr/bin/env bash
# Builds the game and starts it: in a window when a display is present, else headless.
# SOLVARA_MAX_FRAMES=N ends a run after N frames; SOLVARA_VIDEO=headless never opens a window.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --parallel "$(nproc)" --target Launcher Game
headless=false
[ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] || [ "${SOLVARA_VIDEO:-}" = "headless" ] && headless=true
if $headless && [ -z "${SOLVARA_MAX_FRAMES:-}" ]; then
    echo "No window: running headless. Set SOLVARA_MAX_FRAMES=N to end after N frames."
fi
cd build/Bin
exec ./Launcher

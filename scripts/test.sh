#!/usr/bin/env bash
# Builds everything and runs the test suite. --asan builds and tests with AddressSanitizer
# and UndefinedBehaviorSanitizer in build-asan/, and builds the fuzz targets with clang in
# build-fuzz/ (scripts/fuzz.sh runs them).
set -euo pipefail
cd "$(dirname "$0")/.."

build=build
sanitize=OFF
if [ "${1:-}" = "--asan" ]; then
    build=build-asan
    sanitize=ON
fi

scripts/setup.sh
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSOLVARA_SANITIZE="$sanitize" >/dev/null
cmake --build "$build" --parallel "$(nproc)"
if [ "$sanitize" = ON ]; then
    scripts/fuzz.sh --build
fi
export SOLVARA_VIDEO=headless
cd "$build"
ctest --output-on-failure --parallel "$(nproc)" --timeout 300

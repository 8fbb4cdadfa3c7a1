#!/usr/bin/env bash
# Runs a GL test program with a display of its own: an X server under xvfb-run, drawn by
# Mesa's software rasteriser, so that tests never type into or draw on a desktop. Without
# xvfb-run, or when no X server starts, the program runs with no display and its tests skip,
# saying why.
set -u
export LIBGL_ALWAYS_SOFTWARE=1
# The GL driver and the desktop bus keep allocations for the life of the process; a sanitized
# build would report them as leaks of ours. Our own code is leak-checked by the headless tests.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

for arg in "$@"; do
    # Listing the tests needs no display.
    [ "$arg" = "--gtest_list_tests" ] && exec "$@"
done

if command -v xvfb-run >/dev/null 2>&1; then
    # Parallel runs may pick the same free server number; the loser tries again elsewhere.
    for attempt in 1 2 3; do
        started=$(mktemp)
        xvfb-run -a -n $((100 + RANDOM % 800)) -s "-screen 0 1024x768x24" \
            bash -c 'rm -f "$0" && exec "$@"' "$started" "$@"
        status=$?
        [ -e "$started" ] || exit "$status"
        rm -f "$started"
    done
    echo "with_display.sh: no X server could be started; running without a display" >&2
fi
exec env -u DISPLAY -u WAYLAND_DISPLAY "$@"

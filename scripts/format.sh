#!/usr/bin/env bash
# Formats the tracked C++ sources and headers with clang-format and the root's .clang-format.
#   scripts/format.sh           formats them in place
#   scripts/format.sh --check   changes nothing: lists the files that are not formatted and exits
#                               non-zero when there is one (CI runs this)
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${1:-}" != "--check" ]; then
    git ls-files -z '*.cpp' '*.h' | xargs -0 -P "$(nproc)" -n 32 clang-format -i
    exit 0
fi

unformatted=$(git ls-files -z '*.cpp' '*.h' |
    xargs -0 -P "$(nproc)" -n 1 sh -c 'clang-format "$0" | cmp -s - "$0" || echo "$0"' | sort)
if [ -n "$unformatted" ]; then
    echo "Not formatted as .clang-format says (scripts/format.sh formats them):"
    echo "$unformatted" | sed 's/^/    /'
    exit 1
fi

#!/usr/bin/env bash
# Checks the game's two include rules and prints every include that breaks one:
# - game/core is what every subsystem stands on: outside game/core/app it includes no other
#   subsystem of the game.
# - game/core/app puts the game together: below it, the subsystems take only the hub
#   (GameManager.h) and the application object (GameApp.h) from it. The module's exports
#   (game/module) stand above it and take what they need.
# Exits non-zero when an include breaks a rule.
set -euo pipefail
cd "$(dirname "$0")/.."

status=0

# Prints the includes of the files under the folder (outside game/core/app) that match the pattern.
includes_matching() {
    grep -rnE --include='*.cpp' --include='*.h' "^#include \"$2" "$1" | grep -v '^game/core/app/' || true
}

report() {
    local rule=$1 lines=$2
    [ -z "$lines" ] && return
    echo "$rule:"
    echo "$lines" | sed 's/^/    /'
    status=1
}

report "game/core outside app/ includes another subsystem" \
    "$(includes_matching game/core 'game/' | grep -v '"game/core/' || true)"

report "outside game/core/app, only GameManager.h and GameApp.h are included from it" \
    "$(includes_matching game 'game/core/app/' | grep -v '^game/module/' |
        grep -vE '"game/core/app/(GameManager|GameApp)\.h"' || true)"

exit $status

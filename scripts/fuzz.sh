#!/usr/bin/env bash
# Builds the fuzz targets with clang's libFuzzer in build-fuzz/ and runs them all at once, each
# for the given seconds (default 60), seeded from data/, the test fixtures and tests/fuzz/seeds/.
#   scripts/fuzz.sh [seconds] [target...]     e.g. scripts/fuzz.sh 600 model truetype
#   scripts/fuzz.sh --build                    only builds them
# Findings (the inputs that crashed, leaked, ran out of memory or time) go to
# build-fuzz/findings/; the corpus each target grew stays in build-fuzz/corpus/ for the next run.
# Exits non-zero when any target found something.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build-fuzz
build_only=0
seconds=60
if [ "${1:-}" = "--build" ]; then
    build_only=1
    shift
elif [[ "${1:-}" =~ ^[0-9]+$ ]]; then
    seconds=$1
    shift
fi

# What each target is seeded with: files of the data set and the fixtures it reads, besides
# tests/fuzz/seeds/<target>/ (the hostile files that once broke a reader).
declare -A SEEDS=(
    [settings]="data/Config/Settings.xml"
    [input]="data/Config/Input.xml tests/fixtures/input/*.xml"
    [game_config]="data/Config/Game.xml"
    [world_config]="data/Config/World.xml"
    [render_modes]="data/Config/RenderModes.xml"
    [weather]="data/Config/Weather.xml tests/fixtures/weather/*/Config/Weather.xml"
    [light]="data/Config/Light.xml tests/fixtures/weather/*/Config/Light.xml"
    [ai]="data/Config/AI.xml"
    [strings]="data/Strings/*.xml tests/fixtures/strings/*.xml"
    [scene]="data/*.vscene tests/fixtures/scenes/*.vscene"
    [zone]="data/Zones/*.vzone tests/fixtures/scenes/Zones/*.vzone"
    [prefab]="tests/fixtures/prefabs/*.prefab"
    [particles]="tests/fixtures/prefabs/Particles/*.xml"
    [font]="data/GUI/Fonts/*.fnt tests/fixtures/fonts/*.fnt"
    [dialog_layout]="data/GUI/Dialogs/*/*.xml data/GUI/Dialogs/*/*/*.xml"
    [menu_system]="data/GUI/Dialogs/*/MenuSystem.xml"
    [truetype]="tests/fixtures/fonts/*.ttf"
    [model]="data/Models/*.model data/Models/*/*/*.model tests/fixtures/models/*/*.model"
    [zip]=""
    [vehicle]="data/Prefabs/*/*/*.xml tests/fixtures/vehicles/*.xml tests/fixtures/vehicles/*/*.xml"
    [save_game]=""
    [game_variables]="data/Strings/GameVariables.xml"
    [sunglasses]="data/Strings/Sunglasses.xml"
    [route]="data/Routes/*/*.xml tests/fixtures/routes/*.xml"
    [route_points]="data/Routes/*/*.points tests/fixtures/routes/*.points"
    [texture]="data/*.png data/*/*.png data/*/*/*.png tests/fixtures/pictures/*"
    [sound]="data/Sounds/*/*.wav"
    [path_network]="data/Routes/AIPathSystem/PathSystem.pth"
    [animation]="data/Models/Vehicles/Doors/*.model data/Models/*.model tests/fixtures/models/*/*.model"
    [vehicle_types]="data/Config/Vehicles.xml"
    [ibis_messages]="data/Strings/IBIS/Messages.xml"
    [ibis_strings]="data/Strings/IBIS/Strings.xml"
    [traffic]="data/Config/Traffic.xml tests/fixtures/traffic/*/Config/Traffic.xml"
    [transition]="data/Models/*/*/*.vTransition"
    [missions]="data/Strings/Missions.xml"
    [appearance]="data/Models/*/*/*.xml"
    [schedule]="data/Strings/Schedules/*/*.sch"
    [rewards]="data/Strings/Rewards/Rewards.xml"
)

if ! command -v clang++ >/dev/null; then
    echo "Fuzz targets skipped: clang++ is not installed (scripts/setup.sh installs it)"
    exit 0
fi
CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSOLVARA_SANITIZE=ON \
    -DSOLVARA_FUZZ=ON >/dev/null
if ! grep -q "SOLVARA_HAS_LIBFUZZER:INTERNAL=1" "$build/CMakeCache.txt"; then
    echo "Fuzz targets skipped: $(command -v clang++) offers no libFuzzer (-fsanitize=fuzzer)"
    exit 0
fi
cmake --build "$build" --parallel "$(nproc)" --target fuzz_targets
[ "$build_only" -eq 1 ] && exit 0

targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=($(printf '%s\n' "${!SEEDS[@]}" | sort))

gather_seeds() {
    local target=$1 into=$2
    rm -rf "$into" && mkdir -p "$into"
    local file
    for file in ${SEEDS[$target]} tests/fuzz/seeds/"$target"/*; do
        [ -f "$file" ] && cp "$file" "$into/$(echo "$file" | tr '/' '_')"
    done
    # An archive of the data set's configuration, as a data directory would be shipped.
    if [ "$target" = zip ]; then
        python3 -c 'import sys, zipfile, glob
with zipfile.ZipFile(sys.argv[1], "w", zipfile.ZIP_DEFLATED) as z:
    for f in sorted(glob.glob("data/Config/*.xml")): z.write(f, f[len("data/"):])' "$into/Config.zip"
    fi
}

mkdir -p "$build/findings" "$build/logs"
pids=()
for target in "${targets[@]}"; do
    [ -v "SEEDS[$target]" ] || { echo "no fuzz target '$target'"; exit 2; }
    gather_seeds "$target" "$build/seeds/$target"
    mkdir -p "$build/corpus/$target"
    "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$build/findings/$target-" \
        "$build/corpus/$target" "$build/seeds/$target" >"$build/logs/$target.log" 2>&1 &
    pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
    target=${targets[$i]}
    if wait "${pids[$i]}"; then
        runs=$(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$build/logs/$target.log" | grep -o '[0-9]*$')
        echo "fuzz $target: nothing found in ${seconds} s (${runs:-?} runs)"
    else
        failed=1
        echo "fuzz $target: FOUND a fault; input in $build/findings/, log in $build/logs/$target.log:"
        grep -m3 -E "ERROR|fuzz target|SUMMARY" "$build/logs/$target.log" | sed 's/^/    /'
    fi
done
exit "$failed"

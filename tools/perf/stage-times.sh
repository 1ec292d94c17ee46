#!/usr/bin/env bash
# Plays demo01 in a window and prints its frame rate and, with --stages, the stage table
# (VARDECK_STAGE_TIMES). The rate is the mission's own: each program plays the mission twice, for 30
# frames and for 30 + N, and N frames took the difference of the two wall times, whatever loading
# and start-up cost (so a build without the stage timer is measured the same way). Several programs
# given with --program are run one after the other, alternating, --runs times each, so that a
# baseline build and this one meet the same load on a shared machine.
#
#   tools/perf/stage-times.sh [--settings full|lowest] [--frames N] [--runs N] [--stages | --passes]
#                             [--program BINARY]... [--size WxH] [--scale PERCENT] [--sea 0|1]
#
# --scale sets the options' RenderScale (the 3-D view's share of the window) in place of the level's
# (100 at full, 50 at the lowest); --sea sets its OceanDetail (the sea's pixel path: 1 at full, 0
# at the lowest).
# --passes splits the batches' stages by shader (VARDECK_STAGE_PASSES). Each run also gives the
# processor time a frame takes (all threads, the rasteriser's included), which other work on a
# shared machine changes far less than the wall time.
#
# Needs a display (DISPLAY, e.g. an Xvfb of 1280x720x24); the default program is the release build.
# Each run plays in a temporary folder of links to data/ with a home of its own whose options file
# holds the chosen settings, so nothing of the player's is read or written.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
settings=full
frames=300
runs=1
stages=0
passes=0
size=1280x720
scale=
sea=
programs=()
while [ $# -gt 0 ]; do
    case "$1" in
    --settings) settings="$2"; shift 2 ;;
    --frames) frames="$2"; shift 2 ;;
    --runs) runs="$2"; shift 2 ;;
    --stages) stages=1; shift ;;
    --passes) stages=1; passes=1; shift ;;
    --program) programs+=("$(realpath "$2")"); shift 2 ;;
    --size) size="$2"; shift 2 ;;
    --scale) scale="$2"; shift 2 ;;
    --sea) sea="$2"; shift 2 ;;
    *) echo "unknown argument $1" >&2; exit 2 ;;
    esac
done
[ ${#programs[@]} -gt 0 ] || programs=("$root/build/release/vardeck")
width="${size%x*}"
height="${size#*x}"

# The options file of each level: the lowest is what a first start on a software renderer takes.
options_text() {
    local on=1 detail=2 levelScale=100 levelSea=1
    if [ "$settings" = lowest ]; then on=0; detail=0; levelScale=50; levelSea=0; fi
    printf 'Language english\nFullscreen 0\nResolution %s %s\nVsync 0\nShaderModel 3\nAntialias 0\n' "$width" "$height"
    printf 'Clouds %s\nFoliage %s\nShadow %s\nReflection %s\nTextureDetail %s\nObjectDetail %s\n' \
        "$on" "$on" "$on" "$on" "$detail" "$detail"
    printf 'RenderScale %s\nOceanDetail %s\nSoundEnabled 0\nFirewall 0\nHardwareReported 1\n' "${scale:-$levelScale}" "${sea:-$levelSea}"
}

run_once() {
    local program="$1" count="$2" stageTimes="$3" play home log start end
    play="$(mktemp -d /tmp/stage-times.XXXXXX)"
    home="$play/.home"
    mkdir -p "$home/Documents/Vardeck-Orelan"
    for entry in "$root"/data/*; do ln -s "$entry" "$play/$(basename "$entry")"; done
    options_text >"$home/Documents/Vardeck-Orelan/options.txt"
    log="$play/.stderr"
    start=$(date +%s.%N)
    (cd "$play" && HOME="$home" XDG_CONFIG_HOME="$home" VARDECK_SOUND=null \
        VARDECK_STAGE_TIMES="$stageTimes" VARDECK_STAGE_PASSES="$passes" \
        VARDECK_CMDLINE="fixfps auto test LoadWaitQuit:training,1 demo01.scn frames $count term frames 2 quit" \
        /usr/bin/time -f "%U %S" -o "$play/.cpu" "$program" >/dev/null 2>"$log") ||
        echo "run failed: $program (see $log)" >&2
    end=$(date +%s.%N)
    elapsed=$(python3 -c "print(f'{$end - $start:.2f}')")
    # Processor seconds of all the program's threads (the rasteriser's included): a figure that
    # other work on the machine changes far less than the wall time.
    cpu=$(awk '{ printf "%.2f", $1 + $2 }' "$play/.cpu")
    if [ "$stageTimes" = 1 ]; then
        echo "$program [$settings], $count frames:"
        sed -n '/^stage times over/,$p' "$log"
    fi
    rm -rf "$play"
}

short=30
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
for ((run = 0; run < runs; ++run)); do
    for program in "${programs[@]}"; do
        run_once "$program" "$short" 0
        first=$elapsed
        firstCpu=$cpu
        run_once "$program" "$((short + frames))" 0
        echo "$program [$settings${scale:+, scale $scale}${sea:+, sea $sea}] ${size}: $frames frames in $(python3 -c "print(f'{$elapsed - $first:.2f} s = {$frames / max($elapsed - $first, 1e-6):.2f} fps, {($cpu - $firstCpu) * 1000 / $frames:.0f} ms of processor time a frame')") (runs of $first and $elapsed s; load $(cut -d' ' -f1 /proc/loadavg))"
        if [ "$stages" = 1 ]; then run_once "$program" "$((short + frames))" 1; fi
    done
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"

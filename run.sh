#!/usr/bin/env bash
# Sets up what is missing, builds the release build and starts the game on the bundled data.
set -euo pipefail
# The game runs in the data folder: an input script named from where this was started keeps
# pointing at the same file.
if [ -n "${VARDECK_INPUT_SCRIPT:-}" ] && [ "${VARDECK_INPUT_SCRIPT#/}" = "$VARDECK_INPUT_SCRIPT" ]; then
    export VARDECK_INPUT_SCRIPT="$PWD/$VARDECK_INPUT_SCRIPT"
fi
cd "$(dirname "$0")"
./tools/setup.sh
. tools/ccache-env.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DVARDECK_TESTS=OFF >/dev/null
cmake --build build/release --target vardeck
# The demo's sounds are synthesised by our own tool, once.
[ -f data/sound/gui/error.fsb ] && [ -f data/sound/gui/back.fsb ] && [ -f data/sound/music/patrol.wav ] && [ -f data/sound/effects/thunder.fsb ] && [ -f data/sound/effects/airraid.fsb ] && [ -f data/sound/messages/english/english/demo01_intro.fsb ] && [ -f data/sound/ships/ships.fev ] && [ -f data/sound/environment/sm_open.fsb ] || python3 tools/sound/make-sound-banks.py
# The logo, lesson and library movies are made by ffmpeg, once.
[ -f data/movies/demo_logo.bik ] && [ -f data/movies/Tutorials/orders.bik ] && [ -f data/movies/jp_intro.bik ] || tools/movie/make-demo-movie.sh
program="$PWD/build/release/vardeck"
# The game reads its files from the data folder, once the project has one.
if [ -d data ]; then cd data; fi
exec "$program" "$@"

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
# The demo's sounds and movies are made by our own tools, once.
tools/make-demo-media.sh
program="$PWD/build/release/vardeck"
# The game reads its files from the data folder, once the project has one.
if [ -d data ]; then cd data; fi
exec "$program" "$@"

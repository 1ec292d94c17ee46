#!/usr/bin/env bash
# Sets up what is missing, builds the sanitizer build and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")"
./tools/setup.sh
# The front end's process tests play the demo's generated movies and sounds.
tools/make-demo-media.sh
. tools/ccache-env.sh
# VARDECK_COMPILER=clang builds and runs the same suite with clang-16 in a tree of its own
# (build/clang-test): the two compilers' sanitizers differ, and code that leans on one compiler's
# order of evaluation or layout shows only under the other (docs/building.md). GCC's build is the
# default and CI's.
build=build/test
compiler=()
case "${VARDECK_COMPILER:-gcc}" in
    gcc) ;;
    clang)
        build=build/clang-test
        compiler=(-DCMAKE_C_COMPILER=clang-16 -DCMAKE_CXX_COMPILER=clang++-16)
        ;;
    *)
        echo "VARDECK_COMPILER is gcc or clang, not '$VARDECK_COMPILER'" >&2
        exit 2
        ;;
esac
# Line tables only (-g1): the sanitizers' reports need file and line, and full debug information
# costs a tenth of the compile time and most of the link. No benchmarks: no test runs them.
cmake -S . -B "$build" -G Ninja "${compiler[@]}" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" \
      -DCMAKE_C_FLAGS_DEBUG="-O1 -g1" -DVARDECK_SANITIZE=ON -DVARDECK_BENCH=OFF >/dev/null
cmake --build "$build"
# intercept_tls_get_addr=0: the leak checker of this compiler guesses the bounds of a library's
# dynamic thread-local block from the block's address, and for a block that happens to start 16
# bytes into a page (the GL driver's, now and then) it reads a wrong header and crashes its tracer
# thread at exit ("Tracer caught signal 11", "DTLS 28 at 0xc0d0-..."). Unhooked, the blocks are
# still scanned: they are heap blocks that the thread's vector of blocks points to.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# ctest runs as many tests at once as there are cores, so each test has about one: the game's worker
# pool in each test sizes itself for two processors (one worker beside the main thread), not for the
# whole machine, where every test's dozen workers spun against the other tests. Tests of the pool
# set their own counts.
export NUMBER_OF_PROCESSORS="${NUMBER_OF_PROCESSORS:-2}"
# Every test that starts the game translated the demo's shaders anew (HLSL to GLSL), and the GL
# driver compiled them anew: seconds of each such test. A run's tests share one folder of
# translations, made empty for each run (its files are this build's); the driver's own cache holds
# what it compiled, keyed by its own version and the shader text.
export VARDECK_SHADER_CACHE="$PWD/$build/Testing/shader-translations"
rm -rf "$VARDECK_SHADER_CACHE"
mkdir -p "$VARDECK_SHADER_CACHE"
export MESA_SHADER_CACHE_DIR="$PWD/$build/Testing/mesa-shader-cache"
# ctest starts the tests it expects to take longest first, from the times of the build's earlier
# runs; a new build has none, and the longest shard started last would keep one core busy alone at
# the end. tests/ctest-costs.txt holds the times of a whole run (tools/update-test-costs.sh).
costs=$build/Testing/Temporary/CTestCostData.txt
if [ ! -f "$costs" ]; then
    mkdir -p "$(dirname "$costs")"
    cp tests/ctest-costs.txt "$costs"
fi
status=0
# The test program's tests run in shards ("Shard.NN"), each test in a fork of its own; a test that
# fails is run once more before it counts (the long demo runs in a process follow the battle, whose
# pace on a loaded two-core machine can push an awaited line past its step limit), and its first
# failure's output stays in the log.
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" "$@" || status=$?
# The totals, and the failures' output again, where a log cut to its tail still shows it.
if [ "$status" -eq 0 ]; then
    python3 tools/print-failed-tests.py "$build" --totals-only
else
    python3 tools/print-failed-tests.py "$build"
fi
exit "$status"

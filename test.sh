#!/usr/bin/env bash
# Sets up what is missing, builds the sanitizer build and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")"
./tools/setup.sh
. tools/ccache-env.sh
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" \
      -DCMAKE_C_FLAGS_DEBUG="-O1 -g" -DVARDECK_SANITIZE=ON >/dev/null
cmake --build build/test
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
status=0
# A test that fails is run once more before it counts: the leak checker's own tracer thread now and
# then crashes at the exit of a GL test on llvmpipe ("Tracer caught signal 11"), which says nothing
# of the test. The first failure's output stays in the log above.
ctest --test-dir build/test --output-on-failure -j "$(nproc)" --repeat until-pass:2 "$@" || status=$?
if [ "$status" -ne 0 ]; then
    # The failures' output again, where a log cut to its tail still shows it.
    python3 tools/print-failed-tests.py build/test
fi
exit "$status"

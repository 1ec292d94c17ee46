#!/usr/bin/env bash
# Builds the fuzz targets (clang-16 with libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer, as
# docs/testing.md describes) in build/fuzz and runs each for SECONDS (default 60) on its seed corpus, a few
# at a time, printing one line per target: how many inputs it ran, and its finding, if any, with
# the path of the reproducer. A finding's reproducer belongs in tests/fuzz/corpus/<target>/ beside
# its fix: the test build replays every corpus.
#
#   tools/fuzz-all.sh [SECONDS] [TARGET...]     (no targets: all of tests/fuzz/)
#
# VARDECK_FUZZ_JOBS targets run at once (default 3) and the build uses as many compile jobs. Each
# target's log, new inputs and reproducers are in build/fuzz/runs/<target>/, emptied when it runs
# again. The exit status is 1 when any target found something.
set -uo pipefail

root=$(cd "$(dirname "$0")/.." && pwd -P)
cd "$root"
seconds=${1:-60}
shift $(($# > 0 ? 1 : 0))
jobs=${VARDECK_FUZZ_JOBS:-3}
if ! [[ "$seconds" =~ ^[0-9]+$ ]] || [ "$seconds" -lt 1 ]; then
    echo "usage: tools/fuzz-all.sh [SECONDS] [TARGET...]" >&2
    exit 2
fi

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    for source in tests/fuzz/*.cpp; do
        targets+=("$(basename "$source" .cpp)")
    done
fi
for target in "${targets[@]}"; do
    if [ ! -f "tests/fuzz/$target.cpp" ]; then
        echo "no fuzz target $target (tests/fuzz/$target.cpp)" >&2
        exit 2
    fi
done

# clang-16: Debian's default clang (14) refuses parenthesised aggregate initialisation, which
# the code uses and GCC and clang 16 accept; tools/setup.sh installs both packages.
for package in clang-16 libclang-rt-16-dev; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        echo "the fuzz build needs Debian's clang-16 and libclang-rt-16-dev: apt-get install clang-16 libclang-rt-16-dev" >&2
        exit 2
    fi
done

# The build: line tables only (enough for the sanitizers' reports, a fraction of full debug
# information on disk), no tests or benchmarks. Warnings do not stop it: tools/check-clang.sh is
# the check for those. A build folder configured with another compiler is configured afresh.
build=build/fuzz
. tools/ccache-env.sh
if [ -f "$build/CMakeCache.txt" ] && ! grep -q '^CMAKE_CXX_COMPILER:[A-Z]*=.*clang++-16$' "$build/CMakeCache.txt"; then
    rm -rf "$build/CMakeCache.txt" "$build/CMakeFiles" "$build/build.ninja"
fi
if [ ! -f "$build/build.ninja" ]; then
    mkdir -p "$build"
    cmake -S . -B "$build" -G Ninja -DCMAKE_C_COMPILER=clang-16 -DCMAKE_CXX_COMPILER=clang++-16 \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only" \
        -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only" -DVARDECK_SANITIZE=ON -DVARDECK_FUZZ=ON \
        -DVARDECK_WERROR=OFF -DVARDECK_TESTS=OFF -DVARDECK_BENCH=OFF >"$build/configure.log" 2>&1 ||
        {
            cat "$build/configure.log" >&2
            exit 2
        }
fi
if ! ninja -C "$build" -j "$jobs" "${targets[@]}" >"$build/ninja.log" 2>&1; then
    grep -E "error|FAILED" "$build/ninja.log" | head -40 >&2
    echo "the fuzz build failed; see $build/ninja.log" >&2
    exit 2
fi

export VARDECK_HEADLESS=1 LP_NUM_THREADS=0
export ASAN_OPTIONS="abort_on_error=1:detect_leaks=1:symbolize=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

# Runs one target and prints its line.
fuzz_one() {
    local target=$1
    local dir="$build/runs/$target"
    rm -rf "$dir"
    mkdir -p "$dir/new"
    local corpus="tests/fuzz/corpus/$target"
    local seeds=()
    [ -d "$corpus" ] && seeds=("$corpus")
    # New inputs go to the first folder, so the seed corpus in the checkout stays as it is. An
    # input that takes longer than 20 s counts as a finding (a hang).
    "$build/tests/fuzz/$target" -max_total_time="$seconds" -timeout=20 -print_final_stats=1 \
        -artifact_prefix="$dir/" "$dir/new" "${seeds[@]}" >"$dir/log.txt" 2>&1
    local status=$?
    local runs
    runs=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$dir/log.txt" | tail -1 | grep -o '[0-9]*$')
    [ -n "$runs" ] || runs=$(grep -oE '^#[0-9]+' "$dir/log.txt" | tail -1 | tr -d '#')
    [ -n "$runs" ] || runs=0
    local reproducer
    # A "slow-unit-" file is libFuzzer's note of an input that took over 10 s of wall time, which a
    # loaded machine reaches on harmless inputs; only the 20 s limit above makes a hang a finding.
    reproducer=$(grep -o 'Test unit written to .*' "$dir/log.txt" | grep -v '/slow-unit-' | tail -1 |
        sed 's/^Test unit written to //')
    if [ "$status" -eq 0 ] && [ -z "$reproducer" ]; then
        printf '%-28s %10s runs in %ss, clean\n' "$target" "$runs" "$seconds"
        return 0
    fi
    local what
    what=$(grep -m1 -E 'runtime error:|ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)|ALARM: working on the last Unit|out-of-memory' \
        "$dir/log.txt" | sed -E 's/^.*(runtime error:|ERROR: )/\1/' | cut -c1-140)
    [ -n "$what" ] || what="exit status $status"
    printf '%-28s %10s runs, FOUND %s: %s (log %s)\n' "$target" "$runs" "$what" "${reproducer:-no reproducer}" \
        "$dir/log.txt"
    return 1
}

echo "fuzzing ${#targets[@]} targets for ${seconds}s each, $jobs at a time"
results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT
index=0
for target in "${targets[@]}"; do
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do
        wait -n
    done
    index=$((index + 1))
    (
        fuzz_one "$target" >"$results/$(printf '%04d' "$index")"
        echo $? >"$results/$(printf '%04d' "$index").status"
        cat "$results/$(printf '%04d' "$index")"
    ) &
done
wait

found=0
for status in "$results"/*.status; do
    [ "$(cat "$status")" = 0 ] || found=$((found + 1))
done
echo "$found of ${#targets[@]} targets found something"
[ "$found" -eq 0 ]

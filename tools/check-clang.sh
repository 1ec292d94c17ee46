#!/usr/bin/env bash
# Checks that every translation unit of the project compiles with clang-16 without a warning:
# each source file on its own (not in unity batches, so a file that leans on another's includes is
# caught), syntax only (no code is generated, which is most of a compile's time), with the project's
# warning flags and -Werror. The game, tools, tests, benchmarks and fuzz targets are all checked.
#
#   tools/check-clang.sh [JOBS]       (default: the cores this process may use)
#
# The compile commands come from a build tree of its own, build/clang-check, configured once; only
# the test program's precompiled header is built in it. Prints each failing file's diagnostics and
# a count at the end; the exit status is 1 when a file failed.
set -uo pipefail

root=$(cd "$(dirname "$0")/.." && pwd -P)
cd "$root"
jobs=${1:-$(nproc)}
build=build/clang-check

for tool in clang-16 clang++-16; do
    if ! command -v "$tool" >/dev/null; then
        echo "the check needs Debian's clang-16: apt-get install clang-16 libclang-rt-16-dev" >&2
        exit 2
    fi
done

# The sanitizer and fuzzer options are those of the fuzz build, so the check sees the same code
# (the fuzz targets exist only with VARDECK_FUZZ).
if [ ! -f "$build/build.ninja" ]; then
    mkdir -p "$build"
    cmake -S . -B "$build" -G Ninja -DCMAKE_C_COMPILER=clang-16 -DCMAKE_CXX_COMPILER=clang++-16 \
        -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1" -DCMAKE_C_FLAGS_DEBUG="-O1" \
        -DVARDECK_UNITY=OFF -DVARDECK_SANITIZE=ON -DVARDECK_FUZZ=ON -DVARDECK_WERROR=ON \
        -DVARDECK_TESTS=ON -DVARDECK_BENCH=ON >"$build/configure.log" 2>&1 ||
        {
            cat "$build/configure.log" >&2
            exit 2
        }
else
    # A new source file needs a new compile command.
    cmake "$build" >"$build/configure.log" 2>&1 || {
        cat "$build/configure.log" >&2
        exit 2
    }
fi

# The test files include the precompiled header; it is made once, in the build tree, by its own
# command (ninja would first build the libraries the test program's objects are ordered after).
for pch in $(ninja -C "$build" -t targets all 2>/dev/null | grep -o '^[^:]*cmake_pch\.hxx\.pch' | sort -u); do
    if ! (cd "$build" && eval "$(ninja -t commands "$pch" | tail -1)") >"$build/pch.log" 2>&1; then
        cat "$build/pch.log" >&2
        exit 1
    fi
done

# Every translation unit of the checkout (generated sources in the build tree are not the
# project's code), with -fsyntax-only in place of its output; each unit's diagnostics are kept
# apart, so parallel output never interleaves.
python3 - "$build/compile_commands.json" "$root" "$jobs" <<'EOF'
import concurrent.futures
import json
import shlex
import subprocess
import sys

commands, root, jobs = sys.argv[1], sys.argv[2], int(sys.argv[3])
units = []
seen = set()
for entry in json.load(open(commands)):
    source = entry['file']
    # A fuzz target's source is also compiled into the corpus replay: once is enough.
    if not source.startswith(root + '/') or source.startswith(root + '/build/') or source in seen:
        continue
    seen.add(source)
    words = shlex.split(entry['command'])
    if words and words[0].endswith('ccache'):
        words = words[1:]
    out = []
    skip = False
    for word in words:
        if skip:
            skip = False
        elif word == '-o':
            skip = True
        else:
            out.append(word)
    units.append((entry['directory'], source, out + ['-fsyntax-only']))


def check(unit):
    directory, source, command = unit
    done = subprocess.run(command, cwd=directory, capture_output=True, text=True)
    return source, done.returncode, (done.stdout + done.stderr).strip()


bad = 0
with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
    for source, status, output in pool.map(check, units):
        if status != 0 or output:
            bad += 1
            print(output or f'{source}: exit status {status}', flush=True)
print(f'clang-16: {bad} of {len(units)} translation units gave diagnostics')
sys.exit(1 if bad else 0)
EOF

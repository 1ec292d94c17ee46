#!/usr/bin/env bash
# Writes the tables of measured test times from the last whole ./test.sh run: tests/test-costs.txt
# (each suite's seconds, by which the test program shares its tests out among the shards) and
# tests/ctest-costs.txt (from which a new build's first run learns which tests to start first). Run
# it after a passing run when tests were added or grew much; the order matters, not the exact seconds.
set -euo pipefail
cd "$(dirname "$0")/.."
exec python3 tools/update-test-costs.py build/test "$@"

#!/usr/bin/env bash
# Copies the test times of the last whole ./test.sh run into tests/ctest-costs.txt, from which a new
# build's first run learns which tests to start first. Run it after a passing run when tests were
# added or shards changed much; the order matters, not the exact seconds.
set -euo pipefail
cd "$(dirname "$0")/.."
costs=build/test/Testing/Temporary/CTestCostData.txt
[ -f "$costs" ] || { echo "no $costs: run ./test.sh first" >&2; exit 1; }
# Keep the times, not the list of failed tests after the "---" line.
{
    sed '/^---$/,$d' "$costs" | awk '{ printf "%s 1 %.1f\n", $1, $3 }'
    echo "---"
} > tests/ctest-costs.txt
echo "wrote tests/ctest-costs.txt ($(grep -c . tests/ctest-costs.txt) lines)"

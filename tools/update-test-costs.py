#!/usr/bin/env python3
"""Writes the tables of measured test times from the last ./test.sh run of a build.

    tools/update-test-costs.py [BUILD_DIR] [--own-row SECONDS]

tests/test-costs.txt: the seconds of each suite of the test program, from the "[       OK ]" lines
of ctest's log, from which the forking runner shares the tests out among the shards
(tests/support/ShardPlan.h). A test of at least --own-row seconds gets a row of its own, so that it
can go to a shard apart from the rest of its suite, except in the suites whose tests look at one run
made once per shard (SharedRunPair in tests/), which stay whole. A row that the run did not measure
(a run of a few shards) stays as it was while the test program still has its suite.

tests/ctest-costs.txt: the times a new build's first ctest run starts from (longest first): the
shards' expected times from the plan the test program makes of the new table, the other ctest tests'
from the run.
"""
import argparse
import os
import re
import subprocess
import sys

ROOT = os.path.realpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
HEADER = """\
# Seconds each suite of the test program took in a whole ./test.sh run (tests run 13 at a time), and
# the longest tests on their own rows: the forking runner shares the tests out among the shards by
# these (tests/support/ShardPlan.h). Written by tools/update-test-costs.sh; a suite missing here is
# rated as short tests.
"""


def measured_times(log_path):
    """Maps "Suite.Test" to its seconds in the run: its passing run, or its last failing one."""
    passed = re.compile(r"^\[       OK \] (\S+) \((\d+) ms\)$")
    failed = re.compile(r"^\[  FAILED  \] (\S+) again \(.*, (\d+) ms\)")
    times = {}
    with open(log_path, encoding="utf-8", errors="replace") as log:
        for line in log:
            m = passed.match(line.rstrip("\n")) or failed.match(line)
            if m and "." in m.group(1):
                times[m.group(1)] = int(m.group(2)) / 1000.0
    return times


def shared_run_suites():
    """The suites that make one run per shard for all their tests (support/ProgramRun.h): the suites
    of every test file that calls SharedRunPair, whatever key the run is kept under."""
    found = set()
    suite = re.compile(r'^TEST(?:_F)?\((\w+),', re.MULTILINE)
    for folder, _, files in os.walk(os.path.join(ROOT, "tests")):
        for name in files:
            if name.endswith(".cpp"):
                with open(os.path.join(folder, name), encoding="utf-8", errors="replace") as source:
                    text = source.read()
                if "SharedRunPair(" in text:
                    found.update(suite.findall(text))
    return found


def registered_suites(program):
    listing = subprocess.run([program, "--gtest_list_tests"], capture_output=True, text=True, check=True).stdout
    return {line.rstrip(".").split()[0] for line in listing.splitlines() if line and not line[0].isspace()}


def read_table(path):
    rows = {}
    if os.path.exists(path):
        with open(path, encoding="utf-8") as table:
            for line in table:
                fields = line.split()
                if len(fields) == 2 and not fields[0].startswith("#"):
                    rows[fields[0]] = float(fields[1])
    return rows


def shard_count(build):
    with open(os.path.join(build, "CMakeCache.txt"), encoding="utf-8") as cache:
        for line in cache:
            if line.startswith("VARDECK_TEST_SHARDS:"):
                return int(line.split("=", 1)[1])
    return 64


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("build", nargs="?", default=os.path.join(ROOT, "build/test"))
    parser.add_argument("--own-row", type=float, default=20.0)
    args = parser.parse_args()
    temporary = os.path.join(args.build, "Testing/Temporary")
    log_path, ctest_costs = os.path.join(temporary, "LastTest.log"), os.path.join(temporary, "CTestCostData.txt")
    if not os.path.exists(log_path) or not os.path.exists(ctest_costs):
        print(f"no {log_path}: run ./test.sh first", file=sys.stderr)
        return 1
    program = os.path.join(args.build, "tests/vardeck_tests")

    times = measured_times(log_path)
    together = shared_run_suites()
    rows = {}
    for test, seconds in times.items():
        suite = test.split(".", 1)[0]
        key = test if seconds >= args.own_row and suite not in together else suite
        rows[key] = rows.get(key, 0.0) + seconds
    # A run of a few shards keeps the rows it did not measure: a test's own row unless the test ran, a
    # suite's row unless one of the tests that the row counts ran.
    still = registered_suites(program)
    table_path = os.path.join(ROOT, "tests/test-costs.txt")
    for name, seconds in read_table(table_path).items():
        measured = name in times if "." in name else name in rows
        if not measured and name not in rows and name.split(".", 1)[0] in still:
            rows[name] = seconds
    with open(table_path, "w", encoding="utf-8") as table:
        table.write(HEADER)
        for name in sorted(rows):
            table.write(f"{name} {rows[name]:.1f}\n")

    # The shards' expected times come from the plan of the table just written.
    plan = subprocess.run([program, f"--fork_plan={shard_count(args.build)}", f"--fork_costs={table_path}"],
                          capture_output=True, text=True, check=True).stdout
    seed = [f"{fields[0]} 1 {float(fields[1]):.1f}" for fields in (line.split() for line in plan.splitlines())
            if len(fields) >= 2 and fields[0].startswith("Shard.")]
    with open(ctest_costs, encoding="utf-8") as costs:
        for line in costs:
            if line.strip() == "---":
                break
            fields = line.split()
            if len(fields) == 3 and not fields[0].startswith("Shard."):
                seed.append(f"{fields[0]} 1 {float(fields[2]):.1f}")
    with open(os.path.join(ROOT, "tests/ctest-costs.txt"), "w", encoding="utf-8") as out:
        out.write("\n".join(seed) + "\n---\n")
    longest = max((float(line.split()[2]) for line in seed if line.startswith("Shard.")), default=0.0)
    print(f"wrote tests/test-costs.txt ({len(rows)} rows) and tests/ctest-costs.txt ({len(seed)} tests; "
          f"the longest shard is expected at {longest:.0f} s)")
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Prints the test program's totals and, once more, the output of the tests the last ctest run failed.

ctest prints a failed test's output when the test ends, somewhere in the middle of a long run; a
log that keeps only its tail would lose it. This reads the build's Testing/Temporary logs and prints
the last lines of each failed test's output, so that they stand at the end of the run's log.

    tools/print-failed-tests.py BUILD_DIR [--lines N] [--tests N]
"""
import argparse
import os
import re
import sys


def failed_names(temporary):
    path = os.path.join(temporary, "LastTestsFailed.log")
    if not os.path.exists(path):
        return []
    names = []
    with open(path, encoding="utf-8", errors="replace") as f:
        for line in f:
            number, _, name = line.strip().partition(":")
            if name:
                names.append(name)
    return names


def outputs(temporary):
    """Maps each test name to its recorded output lines and its result line."""
    path = os.path.join(temporary, "LastTest.log")
    result = {}
    if not os.path.exists(path):
        return result
    start = re.compile(r"^\d+/\d+ Test: (.+)$")
    name, lines, inside = None, [], False
    with open(path, encoding="utf-8", errors="replace") as f:
        for raw in f:
            line = raw.rstrip("\n")
            m = start.match(line)
            if m:
                name, lines, inside = m.group(1), [], False
                continue
            if name is None:
                continue
            if line == "Output:":
                inside = True
                continue
            if inside and line == "<end of output>":
                inside = False
                continue
            if inside:
                if not (lines == [] and set(line) == {"-"}):
                    lines.append(line)
            elif line.startswith("Test Failed") or line.startswith("Test Passed"):
                result[name] = (lines, line)
    return result


# The forking runner's lines (tests/support/ForkingTestRunner.h): a passing case, a shard's summary.
PASSED_CASE = re.compile(r"^\[       OK \] \S+ \(\d+ ms\)$")
SHARD_SUMMARY = re.compile(r"^\[  SHARD   \] \d+ of \d+: (\d+) tests, (\d+) passed, (\d+) failed, (\d+) run twice$")


def print_totals(recorded):
    """One line for the whole test program, summed over its shards."""
    totals = [0, 0, 0, 0]
    shards = 0
    for lines, _ in recorded.values():
        for line in lines:
            m = SHARD_SUMMARY.match(line)
            if m:
                shards += 1
                totals = [t + int(v) for t, v in zip(totals, m.groups())]
    if shards:
        print(f"\nthe test program: {totals[0]} tests in {shards} shards, {totals[1]} passed, {totals[2]} failed, "
              f"{totals[3]} run twice", flush=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build")
    parser.add_argument("--lines", type=int, default=150, help="last lines kept of each output")
    parser.add_argument("--tests", type=int, default=10, help="failed tests printed at most")
    parser.add_argument("--totals-only", action="store_true",
                        help="print the totals alone (the run passed: the failure list is an older run's)")
    args = parser.parse_args()
    temporary = os.path.join(args.build, "Testing", "Temporary")
    names = failed_names(temporary)
    recorded = outputs(temporary)
    print_totals(recorded)
    if not names or args.totals_only:
        return 0
    print(f"\n==== output of the {len(names)} failed test(s), last {args.lines} lines each ====")
    for name in names[: args.tests]:
        lines, status = recorded.get(name, ([], "no output recorded"))
        # A shard's passing cases are one line each: only its failures and its summary are kept.
        lines = [line for line in lines if not PASSED_CASE.match(line)]
        print(f"\n---- {name}: {status}")
        if len(lines) > args.lines:
            print(f"[... {len(lines) - args.lines} lines before ...]")
        print("\n".join(lines[-args.lines:]))
    if len(names) > args.tests:
        print(f"\n[... {len(names) - args.tests} more failed tests ...]")
    print(flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Prints, once more, the output of the tests the last ctest run failed.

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


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build")
    parser.add_argument("--lines", type=int, default=150, help="last lines kept of each output")
    parser.add_argument("--tests", type=int, default=10, help="failed tests printed at most")
    args = parser.parse_args()
    temporary = os.path.join(args.build, "Testing", "Temporary")
    names = failed_names(temporary)
    if not names:
        return 0
    recorded = outputs(temporary)
    print(f"\n==== output of the {len(names)} failed test(s), last {args.lines} lines each ====")
    for name in names[: args.tests]:
        lines, status = recorded.get(name, ([], "no output recorded"))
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

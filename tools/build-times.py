#!/usr/bin/env python3
"""Sums a Ninja build's step times from its .ninja_log, as docs/building.md reports them.

    tools/build-times.py BUILD_DIR [--top N]

Prints the compile time of the library objects, the test objects (the test program, its helpers and
the fuzz replay) and the benchmark objects, the link time, and the N slowest steps. Times are each
step's own wall time, summed: on a machine that ran J jobs at once the build took about the sum over J.
Only the last run of each output counts, as Ninja itself records it.
"""
import argparse
import os
import sys


def read_log(path):
    steps = {}
    with open(path, encoding="utf-8", errors="replace") as f:
        header = f.readline()
        if not header.startswith("# ninja log"):
            sys.exit(f"{path}: not a ninja log")
        for line in f:
            fields = line.rstrip("\n").split("\t")
            if len(fields) < 5:
                continue
            start, end, output = int(fields[0]), int(fields[1]), fields[3]
            steps[output] = (start, end)
    return steps


def kind(output):
    if not output.endswith(".o"):
        return "link and other"
    if output.startswith("tests/"):
        return "test objects"
    if output.startswith("bench/"):
        return "benchmark objects"
    return "library objects"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--top", type=int, default=20)
    args = parser.parse_args()
    steps = read_log(os.path.join(args.build, ".ninja_log"))
    if not steps:
        sys.exit("no steps recorded")
    totals = {}
    for output, (start, end) in steps.items():
        name = kind(output)
        count, ms = totals.get(name, (0, 0))
        totals[name] = (count + 1, ms + end - start)
    first = min(s for s, _ in steps.values())
    last = max(e for _, e in steps.values())
    print(f"{len(steps)} steps, {(last - first) / 1000:.0f} s from the first step's start to the last's end")
    for name in ("library objects", "test objects", "benchmark objects", "link and other"):
        if name in totals:
            count, ms = totals[name]
            print(f"  {name:18} {count:5} steps {ms / 1000:9.0f} s")
    print(f"the {args.top} slowest steps:")
    ranked = sorted(steps.items(), key=lambda item: item[1][0] - item[1][1])
    for output, (start, end) in ranked[: args.top]:
        print(f"  {(end - start) / 1000:7.1f} s  {output}")


if __name__ == "__main__":
    main()

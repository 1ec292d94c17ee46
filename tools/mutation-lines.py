#!/usr/bin/env python3
"""Finds mutation lines that no longer point at their text, and moves them to where it went.

    tools/mutation-lines.py [--fix] [LIST ...]

A mutation list (tests/mutations/*.txt, see tools/mutation-check.py) names FILE:LINE and the text to
replace there. Edits above that line move the text; this reports every mutation whose OLD text is
not on its line, and with --fix rewrites the line number to the nearest line that holds OLD (the
list's comments and quoting are kept). A mutation whose text is nowhere in its file is reported as
lost and left alone: its test needs a look.
"""

import argparse
import glob
import os
import re
import shlex
import sys

ROOT = os.path.realpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
LOCATION = re.compile(r"^(\s*)(\S+?):(\d+)(\s)")


def nearest_line(lines, old, line):
    matches = [n for n, text in enumerate(lines, 1) if old in text]
    if not matches:
        return None
    return min(matches, key=lambda n: (abs(n - line), n))


def check_list(path, fix):
    changed = False
    problems = 0
    out = []
    with open(path, encoding="utf-8") as stream:
        rows = stream.readlines()
    for number, row in enumerate(rows, 1):
        words = shlex.split(row, comments=True)
        match = LOCATION.match(row)
        if len(words) < 3 or not match:
            out.append(row)
            continue
        source, line, old = match.group(2), int(match.group(3)), words[1]
        try:
            with open(os.path.join(ROOT, source), encoding="utf-8", errors="replace") as stream:
                lines = stream.read().splitlines()
        except OSError:
            print(f"{path}:{number}: {source} is missing")
            problems += 1
            out.append(row)
            continue
        if 0 < line <= len(lines) and old in lines[line - 1]:
            out.append(row)
            continue
        found = nearest_line(lines, old, line)
        problems += 1
        if found is None:
            print(f"{path}:{number}: lost: {old!r} is nowhere in {source}")
            out.append(row)
            continue
        print(f"{path}:{number}: {source}:{line} -> {found}")
        if fix:
            row = row[:match.start(3)] + str(found) + row[match.end(3):]
            changed = True
        out.append(row)
    if changed:
        with open(path, "w", encoding="utf-8") as stream:
            stream.writelines(out)
    return problems


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--fix", action="store_true")
    parser.add_argument("lists", nargs="*")
    args = parser.parse_args()
    lists = args.lists or sorted(glob.glob(os.path.join(ROOT, "tests", "mutations", "*.txt")))
    problems = sum(check_list(path, args.fix) for path in lists)
    return 1 if problems and not args.fix else 0


if __name__ == "__main__":
    sys.exit(main())

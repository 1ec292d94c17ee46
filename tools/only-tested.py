#!/usr/bin/env python3
"""Lists functions that only tests call.

usage: tools/only-tested.py FOLDER... [--exclude FOLDER]...

For every header in the given folders, takes the names declared as functions or methods (a capitalised
identifier followed by an opening parenthesis) and reports those that the code outside tests/ mentions
only where they are declared and defined (the header and the source file of the same name), while some
test does mention them. Such a function is built but reached by nothing the game runs: it wants a caller,
or it is a test convenience, or it is dead. Names that also belong to other classes (a common name such
as Update) are counted across the whole tree, so they rarely show; the list errs towards silence.
"""
import os
import re
import subprocess
import sys
from collections import Counter, defaultdict

DECL = re.compile(r"\b([A-Z][A-Za-z0-9_]*)\s*\(")
WORD = re.compile(r"\b[A-Za-z_][A-Za-z0-9_]*\b")
SKIP = {"TEST", "TEST_F", "TEST_P", "EXPECT_EQ", "ASSERT_EQ"}


def tracked_files():
    out = subprocess.run(["git", "ls-files"], capture_output=True, text=True, check=True).stdout
    return [f for f in out.splitlines() if f.endswith((".h", ".cpp", ".lua", ".inl", ".hpp"))]


def main(argv):
    folders, excludes = [], []
    it = iter(argv)
    for a in it:
        if a == "--exclude":
            excludes.append(next(it).rstrip("/") + "/")
        else:
            folders.append(a.rstrip("/") + "/")
    if not folders:
        print(__doc__, file=sys.stderr)
        return 2
    files = tracked_files()
    code_counts = defaultdict(Counter)  # name -> file -> count, outside tests/
    test_names = set()
    for f in files:
        try:
            text = open(f, encoding="utf-8", errors="replace").read()
        except OSError:
            continue
        words = WORD.findall(text)
        if f.startswith("tests/"):
            test_names.update(words)
            continue
        for w, n in Counter(words).items():
            code_counts[w][f] += n
    found = []
    for f in files:
        if not f.endswith(".h") or f.startswith("tests/"):
            continue
        if not any(f.startswith(d) for d in folders) or any(f.startswith(d) for d in excludes):
            continue
        stem = f[:-2]
        own = {f, stem + ".cpp"}
        text = open(f, encoding="utf-8", errors="replace").read()
        for name in sorted(set(DECL.findall(text)) - SKIP):
            where = code_counts.get(name, {})
            outside = [g for g in where if g not in own]
            inside = sum(where.get(g, 0) for g in own)
            if not outside and inside <= 2 and name in test_names:
                found.append((f, name))
    for f, name in found:
        print(f"{f}: {name}")
    print(f"{len(found)} names", file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

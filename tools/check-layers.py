#!/usr/bin/env python3
"""Checks that every source folder includes only its own layer and those below.

The layers are the fenced block marked `layers` in docs/architecture.md: one line per layer, bottom
first, naming the folders that stand in it. Every `#include "folder/..."` in a source folder is
compared with the map; an include of a folder in a higher layer is printed as
`file:line: folder (layer n) includes path (layer m)` and makes the exit status 1. Exceptions, each
with its reason, are lines `allow <file> <included path>` in a fenced block marked `layer-exceptions`.
Folders the map does not name (tests, bench, tools, data) are not checked.

    tools/check-layers.py [--root DIR] [--map FILE]
"""
import argparse
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
SOURCE_SUFFIXES = ('.h', '.hpp', '.cpp', '.cc', '.inl')


def read_block(text, name):
    """The lines of the fenced block whose opening fence carries the given name."""
    match = re.search(r'^```' + re.escape(name) + r'\s*\n(.*?)^```', text, re.M | re.S)
    if not match:
        return None
    return [line.strip() for line in match.group(1).splitlines() if line.strip()]


def read_map(path):
    text = open(path, encoding='utf-8').read()
    lines = read_block(text, 'layers')
    if not lines:
        raise SystemExit(f'{path}: no ```layers block')
    rank = {}
    for index, line in enumerate(lines):
        for folder in line.split():
            if folder in rank:
                raise SystemExit(f'{path}: folder {folder} stands in two layers')
            rank[folder] = index
    allowed = set()
    for line in read_block(text, 'layer-exceptions') or []:
        parts = line.split()
        if len(parts) >= 3 and parts[0] == 'allow':
            allowed.add((parts[1], parts[2]))
    return rank, allowed


def source_files(root, folders, suffixes):
    """(path, path relative to root with '/', folder) of every file below the folders whose name
    ends with one of the suffixes, folders and files in sorted order."""
    for folder in sorted(folders):
        for dirpath, dirnames, filenames in os.walk(os.path.join(root, folder)):
            dirnames.sort()
            for name in sorted(filenames):
                if name.endswith(suffixes):
                    path = os.path.join(dirpath, name)
                    yield path, os.path.relpath(path, root).replace(os.sep, '/'), folder


def map_arguments(description):
    """The options both checks take: (root, path of the layer map)."""
    parser = argparse.ArgumentParser(description=description)
    here = os.path.dirname(os.path.abspath(__file__))
    parser.add_argument('--root', default=os.path.dirname(here))
    parser.add_argument('--map', default=None, help='default: ROOT/docs/architecture.md')
    args = parser.parse_args()
    return args.root, args.map or os.path.join(args.root, 'docs', 'architecture.md')


def find_violations(root, rank, allowed):
    found = []
    for path, relative, folder in source_files(root, rank, SOURCE_SUFFIXES):
        with open(path, encoding='utf-8', errors='replace') as source:
            for number, line in enumerate(source, 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                target = match.group(1)
                target_folder = target.split('/', 1)[0]
                if '/' not in target or target_folder not in rank:
                    continue
                if rank[target_folder] > rank[folder] and (relative, target) not in allowed:
                    found.append((relative, number, folder, target, target_folder))
    return found


def main():
    root, map_path = map_arguments(__doc__.splitlines()[0])
    rank, allowed = read_map(map_path)
    violations = find_violations(root, rank, allowed)
    for relative, number, folder, target, target_folder in violations:
        print(f'{relative}:{number}: {folder} (layer {rank[folder]}) includes {target} '
              f'(layer {rank[target_folder]})')
    print(f'{len(violations)} include(s) point up')
    return 1 if violations else 0


if __name__ == '__main__':
    sys.exit(main())

#!/usr/bin/env python3
"""Checks that no two files of the project define a class of the same name.

Two unrelated classes with one name in one program break C++'s one-definition rule: the linker
keeps one vtable and one copy of each inline function, and both classes use it. The check reads
every header and source file of the folders that docs/architecture.md's layer map names and of the
tests, tools and benchmarks (they link into the same programs), finds each class, struct or union
defined at namespace scope (at the top level, or inside a namespace, keyed by the namespace's full
name however its blocks are nested; a nested class defined outside its class, `class Outer::Inner
{`, keyed by its qualified name) and prints each name that two files define:

    file:line: class Name is also defined at other-file:line

Forward declarations, elaborated type names (`struct stat st;`), template parameters, enums,
specialisations (`struct hash<T> {`), classes nested in a class or a function, and classes inside an
anonymous namespace (their linkage is internal) are not definitions here. The exit status is 1 when
a name is defined twice.

    tools/check-class-names.py [--root DIR] [--map FILE]
"""
import bisect
import importlib.util
import os
import re
import sys

SOURCE_SUFFIXES = ('.h', '.hpp', '.inl', '.cpp', '.cc')
# Folders outside the layer map whose code links into the game's programs.
EXTRA_FOLDERS = ('tests', 'tools', 'bench')
CLASS_KEYS = ('class', 'struct', 'union')
# Words that may stand between the class key and its name, or after the name, without being it.
HEAD_WORDS = {'final'}
TOKEN = re.compile(r'[A-Za-z_]\w*|::|\[\[|\]\]|""|\S')


def load_layer_check():
    """The layer check's module: its map reader, file walk and options serve this check too."""
    here = os.path.dirname(os.path.abspath(__file__))
    spec = importlib.util.spec_from_file_location('check_layers', os.path.join(here, 'check-layers.py'))
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


LAYER_CHECK = load_layer_check()


def load_layer_map(root, map_path):
    """The folders of the layer map, and those of EXTRA_FOLDERS that exist."""
    rank, _ = LAYER_CHECK.read_map(map_path)
    extra = [folder for folder in EXTRA_FOLDERS if os.path.isdir(os.path.join(root, folder))]
    return sorted(set(rank) | set(extra))


def strip_source(text):
    """The text with comments, string and character literals and preprocessor lines blanked out;
    newlines stay where they were, so offsets still give the right line."""
    out = []
    i = 0
    n = len(text)
    at_line_start = True
    while i < n:
        c = text[i]
        if at_line_start and c in ' \t':
            out.append(c)
            i += 1
            continue
        if at_line_start and c == '#':
            # A directive runs to the end of the line, continued by backslashes.
            while i < n and text[i] != '\n':
                if text[i] == '\\' and i + 1 < n and text[i + 1] == '\n':
                    out.append(' \n')
                    i += 2
                    continue
                out.append(' ')
                i += 1
            continue
        at_line_start = False
        if text.startswith('//', i):
            end = text.find('\n', i)
            end = n if end < 0 else end
            out.append(' ' * (end - i))
            i = end
            continue
        if text.startswith('/*', i):
            end = text.find('*/', i + 2)
            end = n if end < 0 else end + 2
            out.append(re.sub(r'[^\n]', ' ', text[i:end]))
            i = end
            continue
        raw = re.match(r'(?:u8|u|U|L)?R"([^()\\ ]{0,16})\(', text[i:i + 40])
        if raw:
            close = ')' + raw.group(1) + '"'
            end = text.find(close, i + raw.end())
            end = n if end < 0 else end + len(close)
            out.append('""' + re.sub(r'[^\n]', ' ', text[i + 2:end]))
            i = end
            continue
        if c in '"\'':
            j = i + 1
            while j < n and text[j] != c and text[j] != '\n':
                j += 2 if text[j] == '\\' else 1
            end = min(j + 1, n)
            out.append('""' + ' ' * (end - i - 2) if c == '"' else ' ' * (end - i))
            i = end
            continue
        if c == '\n':
            at_line_start = True
        out.append(c)
        i += 1
    return ''.join(out)


def class_head(tokens, start):
    """For a class key at tokens[start]: (name, index of its opening brace) when it begins a
    definition of a plainly named class, else None."""
    names = []
    qualified = False
    i = start + 1
    while i < len(tokens):
        text = tokens[i][0]
        if text == '[[':
            while i < len(tokens) and tokens[i][0] != ']]':
                i += 1
        elif text == 'alignas':
            depth = 0
            i += 1
            while i < len(tokens):
                if tokens[i][0] == '(':
                    depth += 1
                elif tokens[i][0] == ')':
                    depth -= 1
                    if depth <= 0:
                        break
                i += 1
        elif re.match(r'[A-Za-z_]', text):
            if qualified:
                names[-1] += '::' + text
                qualified = False
            else:
                names.append(text)
        elif text == '::':
            if not names or qualified:
                return None  # a name from the global namespace (`struct ::stat`)
            qualified = True  # Outer::Inner defined out of its class
        else:
            break
        i += 1
    names = [name for name in names if name not in HEAD_WORDS]
    if not names or i >= len(tokens):
        return None
    if qualified:
        return None
    if any(not re.fullmatch(r'[A-Z0-9_]+', word) for word in names[:-1]):
        return None  # `struct Type variable{...}`: only export macros stand before a name
    text = tokens[i][0]
    if text == '{':
        return names[-1], i
    if text != ':':
        return None  # ; < , > = * & ) : a declaration, a specialisation or a template parameter
    # A base clause runs to the brace; angle brackets and parentheses may hold commas and colons.
    depth = 0
    while i < len(tokens):
        text = tokens[i][0]
        if text in '(<':
            depth += 1
        elif text in ')>':
            depth -= 1
        elif text == ';' and depth <= 0:
            return None
        elif text == '{' and depth <= 0:
            return names[-1], i
        i += 1
    return None


def find_definitions(path, relative):
    """(namespace, name, line) of every class defined at namespace scope in one file."""
    with open(path, encoding='utf-8', errors='replace') as source:
        text = strip_source(source.read())
    newlines = [m.start() for m in re.finditer('\n', text)]
    tokens = [(m.group(0), m.start()) for m in TOKEN.finditer(text)]
    found = []
    # Each open brace's frame: the namespace name it opens, '' for a transparent block (extern "C"),
    # or None for anything else (class body, function, initialiser, enum).
    stack = []
    pending = {}  # index of an opening brace -> its frame
    i = 0
    while i < len(tokens):
        word = tokens[i][0]
        at_namespace_scope = all(frame is not None for frame in stack)
        if word == '{':
            stack.append(pending.pop(i, None))
        elif word == '}':
            if stack:
                stack.pop()
        elif word == 'namespace':
            j = i + 1
            parts = []
            while j < len(tokens) and (re.match(r'[A-Za-z_]', tokens[j][0]) or tokens[j][0] == '::'):
                if tokens[j][0] not in ('::', 'inline'):
                    parts.append(tokens[j][0])
                j += 1
            if j < len(tokens) and tokens[j][0] == '{':
                # An anonymous namespace's names are the file's own: never a clash.
                pending[j] = '::'.join(parts) if parts else None
        elif word == 'extern' and i + 2 < len(tokens) and tokens[i + 1][0] == '""' and tokens[i + 2][0] == '{':
            pending[i + 2] = ''
        elif word in CLASS_KEYS and at_namespace_scope:
            previous = tokens[i - 1][0] if i > 0 else ''
            if previous not in ('enum', 'friend'):
                head = class_head(tokens, i)
                if head:
                    name, brace = head
                    namespace = '::'.join(frame for frame in stack if frame)
                    line = bisect.bisect_right(newlines, tokens[i][1]) + 1
                    found.append((namespace, name, line, word))
        i += 1
    return [(namespace, name, relative, line, key) for namespace, name, line, key in found]


def find_clashes(root, folders):
    definitions = {}
    for path, relative, _ in LAYER_CHECK.source_files(root, folders, SOURCE_SUFFIXES):
        for namespace, cls, rel, line, key in find_definitions(path, relative):
            definitions.setdefault((namespace, cls), []).append((rel, line, key))
    clashes = []
    for (namespace, cls), places in sorted(definitions.items()):
        files = {rel for rel, _, _ in places}
        if len(files) > 1:
            clashes.append((namespace, cls, places))
    return clashes


def main():
    root, map_path = LAYER_CHECK.map_arguments(__doc__.splitlines()[0])
    clashes = find_clashes(root, load_layer_map(root, map_path))
    for namespace, cls, places in clashes:
        full = f'{namespace}::{cls}' if namespace else cls
        first_file, first_line, key = places[0]
        for rel, line, _ in places[1:]:
            if rel != first_file:
                print(f'{first_file}:{first_line}: {key} {full} is also defined at {rel}:{line}')
    print(f'{len(clashes)} class name(s) defined in two files')
    return 1 if clashes else 0


if __name__ == '__main__':
    sys.exit(main())

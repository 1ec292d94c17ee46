#!/usr/bin/env python3
"""The class-name check on a small tree: two files defining one name at namespace scope are
reported with file and line, whichever way their namespaces are written, for nested classes defined
outside their class and for the tests' and sources' own classes; nested classes, classes in
different namespaces, forward declarations and the other look-alikes are not."""
import os
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tools', 'check-class-names.py')

MAP = """# Map
```layers
base
top
```
"""


def write(root, path, text):
    full = os.path.join(root, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, 'w', encoding='utf-8') as out:
        out.write(text)


class CheckClassNamesTest(unittest.TestCase):
    def run_check(self, files):
        with tempfile.TemporaryDirectory() as root:
            write(root, 'docs/architecture.md', MAP)
            for path, text in files.items():
                write(root, path, text)
            done = subprocess.run([sys.executable, CHECK, '--root', root], capture_output=True, text=True)
            return done.returncode, done.stdout.splitlines()

    def test_two_headers_defining_one_name_fail_with_file_and_line(self):
        code, lines = self.run_check({
            'base/Low.h': '#pragma once\n// class Platform in a comment\nclass Platform {\n    int a;\n};\n',
            'top/High.h': '#pragma once\n#include "base/Low.h"\n\nstruct Platform final : public Other<int, 2> {};\n',
            'top/Space.h': 'namespace net { class Message {}; }\n',
            'base/Space.h': 'namespace net {\nnamespace {\n}\nstruct Message\n{\n};\n}\n',
        })
        self.assertEqual(code, 1)
        self.assertEqual(lines, ['base/Low.h:3: class Platform is also defined at top/High.h:4',
                                 'base/Space.h:4: struct net::Message is also defined at top/Space.h:1',
                                 '2 class name(s) defined in two files'])

    def test_namespaces_qualified_names_sources_and_tests_are_all_seen(self):
        code, lines = self.run_check({
            'base/Text.h': 'namespace net {\nnamespace text {\nclass Decoder {};\n}\n}\n',
            'top/Text.h': 'namespace net::text {\nclass Decoder : public Base {\n};\n}\n',
            'base/Outer.h': 'class Outer {\n    class Inner;\n};\nclass Outer::Inner : public Base {};\n',
            'top/Outer.cpp': '#include "base/Outer.h"\nstruct Outer::Inner {\n};\n',
            'base/Entry.h': 'struct Entry {\n    int a;\n};\n',
            'top/Table.cpp': 'namespace {\nstruct Local {};\n}\nstruct Entry {\n    float b;\n};\n',
            'top/Other.cpp': 'namespace {\nstruct Local {};\n}\n',
            'tests/support/Fake.h': 'class Platform {};\n',
            'tools/model/Writer.h': 'namespace writer {\nclass Platform {};\n}\n',
            'base/Platform.h': 'class Platform {};\n',
        })
        self.assertEqual(code, 1)
        self.assertEqual(lines, ['base/Entry.h:1: struct Entry is also defined at top/Table.cpp:4',
                                 'base/Outer.h:4: class Outer::Inner is also defined at top/Outer.cpp:2',
                                 'base/Platform.h:1: class Platform is also defined at tests/support/Fake.h:1',
                                 'base/Text.h:3: class net::text::Decoder is also defined at top/Text.h:2',
                                 '4 class name(s) defined in two files'])

    def test_nested_namespaced_declared_and_look_alike_classes_pass(self):
        code, lines = self.run_check({
            'base/A.h': ('#pragma once\n'
                         'class Record;\n'                                  # forward declaration
                         'namespace physics { class Record {}; }\n'          # another namespace
                         'class Owner {\n    struct Record { int x; };\n};\n'  # nested
                         'inline void F() { struct Record { int y; }; }\n'   # local to a function
                         'enum class Kind { kA };\n'
                         'template <class T> struct Wrap {};\n'
                         'namespace { struct Local {}; }\n'
                         'const char* kText = "class Text {";\n'
                         '#define DECLARE(name) class name {}\n'),
            'top/B.h': ('#pragma once\n'
                        'namespace render { class Record {}; }\n'
                        'class Holder {\npublic:\n    class Record {\n    };\n};\n'
                        'friend class Record;\n'
                        'struct stat;\nstruct stat info;\n'
                        'enum Kind { kB };\n'
                        'template <> struct Wrap<int> {};\n'
                        'namespace { struct Local {}; }\n'
                        'const char* kText2 = R"(class Text {)";\n'),
            'docs/Example.h': 'class Owner {};\n',                           # not a code folder
        })
        self.assertEqual(code, 0)
        self.assertEqual(lines, ['0 class name(s) defined in two files'])


if __name__ == '__main__':
    unittest.main()

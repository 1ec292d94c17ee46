#!/usr/bin/env python3
"""The layer check on a small tree: an include that points up is reported with its file and line,
includes within a layer or downward are not, and an exception written in the map is allowed."""
import os
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tools', 'check-layers.py')

MAP = """# Map
```layers
base
middle peer
top
```

```layer-exceptions
{exceptions}
```
"""


def write(root, path, text):
    full = os.path.join(root, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, 'w', encoding='utf-8') as out:
        out.write(text)


class CheckLayersTest(unittest.TestCase):
    def run_check(self, files, exceptions=''):
        with tempfile.TemporaryDirectory() as root:
            write(root, 'docs/architecture.md', MAP.format(exceptions=exceptions))
            for path, text in files.items():
                write(root, path, text)
            done = subprocess.run([sys.executable, CHECK, '--root', root], capture_output=True, text=True)
            return done.returncode, done.stdout.splitlines()

    def test_an_include_upward_is_reported_with_file_and_line(self):
        code, lines = self.run_check({
            'base/Low.h': '#pragma once\n#include <vector>\n#include "top/High.h"\n',
            'top/High.h': '#pragma once\n#include "base/Low.h"\n',
            'middle/sub/Mid.cpp': '// comment\n#include "middle/Mid.h"\n\n#include "peer/Peer.h"\n',
        })
        self.assertEqual(code, 1)
        self.assertIn('base/Low.h:3: base (layer 0) includes top/High.h (layer 2)', lines)
        self.assertEqual(lines[-1], '1 include(s) point up')

    def test_includes_within_a_layer_downward_or_outside_the_map_pass(self):
        code, lines = self.run_check({
            'middle/Mid.h': '#include "peer/Peer.h"\n#include "base/Low.h"\n',
            'peer/Peer.h': '#include "middle/Mid.h"\n',
            'top/App.cpp': '#include "middle/Mid.h"\n#include "Local.h"\n#include "tests/Fixture.h"\n',
            'tests/Fixture.h': '#include "top/App.h"\n',
        })
        self.assertEqual(code, 0)
        self.assertEqual(lines, ['0 include(s) point up'])

    def test_an_exception_of_the_map_is_allowed_and_only_that_one(self):
        code, lines = self.run_check({
            'base/Low.cpp': '#include "middle/Mid.h"\n#include "top/High.h"\n',
        }, exceptions='allow base/Low.cpp middle/Mid.h  (the reason)')
        self.assertEqual(code, 1)
        self.assertEqual(lines, ['base/Low.cpp:2: base (layer 0) includes top/High.h (layer 2)',
                                 '1 include(s) point up'])


if __name__ == '__main__':
    unittest.main()

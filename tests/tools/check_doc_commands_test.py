#!/usr/bin/env python3
"""Tests tools/check-doc-commands.py on a small checkout of its own, with a stand-in for the game
that fails unless it is started the way the check promises: headless, in the data folder, with its
home in a temporary folder and an input script given by an absolute path."""
import os
import subprocess
import sys
import tempfile
import textwrap

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "check-doc-commands.py")

# Exit codes name what went wrong; a command line with "fail" in it fails on purpose, and one with
# "ports" prints the ports it was given.
GAME = textwrap.dedent("""\
    #!/bin/sh
    [ "$VARDECK_HEADLESS" = 1 ] || exit 3
    [ "$(basename "$PWD")" = data ] || exit 4
    case "$HOME" in */doc-commands-*/home*) ;; *) exit 5;; esac
    [ "$XDG_CONFIG_HOME" = "$HOME/config" ] || exit 5
    if [ -n "$VARDECK_INPUT_SCRIPT" ]; then
        case "$VARDECK_INPUT_SCRIPT" in /*) [ -f "$VARDECK_INPUT_SCRIPT" ] || exit 6;; *) exit 6;; esac
    fi
    case "$VARDECK_CMDLINE" in *fail*) exit 1;; esac
    case "$VARDECK_CMDLINE" in *ports*) echo "$VARDECK_CMDLINE" > "$DOC_TEST_OUT/ports-$$.txt";; esac
    exit 0
    """)

DOC = textwrap.dedent("""\
    Shown only:

    ```
    VARDECK_CMDLINE="frames 10" ./run.sh
    ```

    ```sh
    # a comment
    VARDECK_HEADLESS=0 VARDECK_CMDLINE="fixfps frames 10 quit" \\
    ./run.sh
    VARDECK_INPUT_SCRIPT=input.txt VARDECK_CMDLINE="1frame" ./run.sh
    ```

    ```sh
    VARDECK_CMDLINE="frames 10 quit fail" ./run.sh
    ```

    ```sh
    VARDECK_CMDLINE="frames 10" ./run.sh
    ```

    ```sh
    VARDECK_SOCKETS=posix VARDECK_CMDLINE="quit" ./run.sh
    ```

    ```sh
    VARDECK_CMDLINE="ip:192.168.1.5 quit" ./run.sh
    ```

    ```sh
    VARDECK_CMDLINE="frames 99999 quit" ./run.sh
    ```

    ```sh
    VARDECK_HEADLESS=0 VARDECK_CMDLINE="fixfps frames 10 quit" ./run.sh
    VARDECK_INPUT_SCRIPT=input.txt VARDECK_CMDLINE="1frame" ./run.sh
    ```
    """)

failures = []


def expect(condition, what):
    if not condition:
        failures.append(what)


with tempfile.TemporaryDirectory() as root:
    os.makedirs(os.path.join(root, "data"))
    with open(os.path.join(root, "input.txt"), "w") as f:
        f.write("1 keyboard 44 1\n")
    game = os.path.join(root, "game")
    with open(game, "w") as f:
        f.write(GAME)
    os.chmod(game, 0o755)
    with open(os.path.join(root, "doc.md"), "w") as f:
        f.write(DOC)

    listed = subprocess.run([sys.executable, CHECK, "--root", root, "--list", "doc.md"],
                            capture_output=True, text=True)
    expect(listed.returncode == 0, f"--list failed: {listed.stderr}")
    # Only sh blocks; the comment dropped; the continued line joined.
    expect(listed.stdout.count("doc.md:") == 7, f"seven sh blocks expected:\n{listed.stdout}")
    expect('VARDECK_CMDLINE="frames 10" ./run.sh\n' not in listed.stdout.split("doc.md:")[1],
           "the plain block was listed")
    expect(any("fixfps frames 10 quit" in line and line.endswith("./run.sh") for line in listed.stdout.splitlines()),
           f"continuation not joined:\n{listed.stdout}")
    expect("a comment" not in listed.stdout, "a comment was taken as a command")

    ran = subprocess.run([sys.executable, CHECK, "--root", root, "--game", game, "doc.md"],
                         capture_output=True, text=True)
    out = ran.stdout
    lines = [line for line in out.splitlines() if line.startswith(("ok", "FAIL"))]
    expect(ran.returncode == 1, f"a failing block must fail the check:\n{out}")
    expect(len(lines) == 7, f"seven results expected:\n{out}")
    if len(lines) == 7:
        # Headless forced over the line's own 0, data folder, own home, absolute input script.
        expect(lines[0].startswith("ok"), f"the good block failed:\n{out}")
        expect(lines[1].startswith("FAIL"), f"an exit of 1 passed:\n{out}")
        expect(lines[2].startswith("FAIL") and "refused: the game's command line has no 'quit'" in out,
               f"a run without quit was not refused:\n{out}")
        expect(lines[3].startswith("FAIL"), f"real sockets without the loopback broadcast ran:\n{out}")
        expect(lines[4].startswith("FAIL"), f"a non-loopback address ran:\n{out}")
        expect(lines[5].startswith("FAIL"), f"an unbounded frame count ran:\n{out}")
        expect(lines[6].startswith("ok") and "(as doc.md:" in lines[6], f"a repeated block ran again:\n{out}")

    # The ports of a block move together, keeping their distances, to the check's own range.
    with open(os.path.join(root, "ports.md"), "w") as f:
        f.write('```sh\nVARDECK_CMDLINE="ports localport:2300 quit" ./run.sh\n'
                'VARDECK_CMDLINE="ports localport:2301 connectport:2300 quit" ./run.sh\n```\n')
    env = dict(os.environ, DOC_TEST_OUT=root)
    ran = subprocess.run([sys.executable, CHECK, "--root", root, "--game", game, "ports.md"],
                         capture_output=True, text=True, env=env)
    expect(ran.returncode == 0, f"the ports block failed:\n{ran.stdout}")
    seen = [open(os.path.join(root, name)).read().split() for name in os.listdir(root) if name.startswith("ports-")]
    ports = sorted(int(word.split(":")[1]) for words in seen for word in words if ":" in word)
    expect(len(ports) == 3, f"three ports expected, saw {ports}")
    if len(ports) == 3:
        expect(ports[0] == ports[1] and ports[2] == ports[0] + 1 and ports[0] >= 61000,
               f"ports not moved together above 61000: {ports}")

if failures:
    print("\n".join(failures))
    sys.exit(1)
print("check-doc-commands: all cases behave")

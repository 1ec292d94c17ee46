#!/usr/bin/env python3
"""Runs the commands that the docs show, so that they cannot drift from the program.

Every fenced block marked ```sh in the given Markdown files is run; blocks fenced otherwise
(```, ```text) are only shown. A line ending in a backslash goes on in the next. The lines of one
block start together, so the two halves of a two-player example play each other, and every line
must exit with 0.

Each line runs from the checkout's root with a shell. "./run.sh" in it stands for the game as
run.sh starts it (in the data folder, a relative input script taken from where it was started),
but it is the given build's program, so nothing is built. The runs are kept harmless:
- headless (VARDECK_HEADLESS=1 whatever the line says), with HOME, XDG_CONFIG_HOME,
  XDG_DOCUMENTS_DIR, XDG_RUNTIME_DIR and TMPDIR in a temporary folder of the line's own;
- a line that starts the game must end by itself: its VARDECK_CMDLINE says "quit" or "1frame",
  and each "frames N" is at most MAX_FRAMES;
- real sockets only on loopback: a line with VARDECK_SOCKETS=posix must send its discovery to
  127.255.255.255, and every address written in a block lies in 127.0.0.0/8;
- a block's ports ("localport:N", "connectport:N") are moved together to a range of this run's
  own, so that the suite's other two-program tests (and a second checkout) never share them;
- a block that runs longer than BLOCK_SECONDS fails, and its processes are ended.
A block with the same lines as one that ran before (README.md repeats examples of running.md) is
not run again: it stands or falls with that one.

Usage: check-doc-commands.py --root CHECKOUT --game PROGRAM FILE.md...
       check-doc-commands.py --list FILE.md...   (prints the blocks it would run)
"""
import argparse
import os
import re
import shlex
import signal
import subprocess
import sys
import tempfile
import time

MAX_FRAMES = 10000
BLOCK_SECONDS = 600

FENCE = re.compile(r"^```(\S*)\s*$")
FRAMES = re.compile(r"\bframes\s+(\S+)")
ADDRESS = re.compile(r"\b(\d{1,3})\.(\d{1,3})\.(\d{1,3})\.(\d{1,3})\b")
PORT = re.compile(r"\b(localport|connectport):(\d+)")


def sh_blocks(path):
    """The ```sh blocks of a Markdown file: (first line number, [command lines])."""
    blocks = []
    current = None
    start = 0
    with open(path, encoding="utf-8") as f:
        for number, raw in enumerate(f, 1):
            line = raw.rstrip("\n")
            fence = FENCE.match(line.strip())
            if current is None:
                if fence:
                    current = [] if fence.group(1) == "sh" else False
                    start = number + 1
                continue
            if fence and not fence.group(1):
                if current:
                    blocks.append((start, join_continued(current)))
                current = None
                continue
            if current is not False:
                current.append(line)
    if current:
        raise ValueError(f"{path}: the block from line {start} is not closed")
    return blocks


def join_continued(lines):
    commands = []
    pending = ""
    for line in lines:
        if line.endswith("\\"):
            pending += line[:-1]
            continue
        text = (pending + line).strip()
        pending = ""
        if text and not text.startswith("#"):
            commands.append(text)
    if pending.strip():
        commands.append(pending.strip())
    return commands


def environment_of(line):
    """The NAME=VALUE words that start a line, as the shell reads them."""
    values = {}
    for word in shlex.split(line):
        if "=" not in word or not re.match(r"^[A-Za-z_][A-Za-z0-9_]*=", word):
            break
        name, value = word.split("=", 1)
        values[name] = value
    return values


def refusal(lines):
    """Why a block may not run, or None."""
    for line in lines:
        for match in ADDRESS.finditer(line):
            if match.group(1) != "127":
                return f"{match.group(0)} is not a loopback address"
        if "./run.sh" not in line:
            continue
        values = environment_of(line)
        words = values.get("VARDECK_CMDLINE", "").split()
        if "quit" not in words and "1frame" not in words:
            return "the game's command line has no 'quit' or '1frame', so the run would not end"
        for count in FRAMES.findall(values.get("VARDECK_CMDLINE", "")):
            if not count.isdigit() or int(count) > MAX_FRAMES:
                return f"'frames {count}' is not a count up to {MAX_FRAMES}"
        if values.get("VARDECK_SOCKETS") == "posix" and \
                values.get("VARDECK_BROADCAST_ADDRESS") != "127.255.255.255":
            return "real sockets without VARDECK_BROADCAST_ADDRESS=127.255.255.255"
    return None


def moved_ports(lines, base):
    """The lines with the block's ports moved together so that the lowest is base."""
    ports = [int(p) for line in lines for _, p in PORT.findall(line)]
    if not ports:
        return lines
    lowest = min(ports)
    return [PORT.sub(lambda m: f"{m.group(1)}:{base + int(m.group(2)) - lowest}", line) for line in lines]


def launcher(folder, root, game):
    """A stand-in for run.sh that starts the given program as run.sh starts its own."""
    path = os.path.join(folder, "run.sh")
    with open(path, "w") as f:
        f.write("#!/bin/sh\n"
                'case "${VARDECK_INPUT_SCRIPT:-/}" in /*) ;; *) VARDECK_INPUT_SCRIPT="$PWD/$VARDECK_INPUT_SCRIPT";'
                " export VARDECK_INPUT_SCRIPT;; esac\n"
                f"cd {shlex.quote(os.path.join(root, 'data'))} && exec {shlex.quote(game)} \"$@\"\n")
    os.chmod(path, 0o755)
    return path


def run_block(lines, root, game, base):
    lines = moved_ports(lines, base)
    with tempfile.TemporaryDirectory(prefix="doc-commands-") as scratch:
        run = launcher(scratch, root, game)
        started = []
        for index, line in enumerate(lines):
            home = os.path.join(scratch, f"home{index}")
            for sub in ("config", "documents", "runtime", "tmp"):
                os.makedirs(os.path.join(home, sub))
            os.chmod(os.path.join(home, "runtime"), 0o700)
            env = dict(os.environ)
            env.update(HOME=home, XDG_CONFIG_HOME=os.path.join(home, "config"),
                       XDG_DOCUMENTS_DIR=os.path.join(home, "documents"),
                       XDG_RUNTIME_DIR=os.path.join(home, "runtime"), TMPDIR=os.path.join(home, "tmp"))
            env.pop("VARDECK_PORT_BASE", None)
            # Set after the line's own words would be too late: the shell's assignments win, so
            # the headless switch goes in front of the command the line starts.
            command = line.replace("./run.sh", f"VARDECK_HEADLESS=1 {shlex.quote(run)}")
            log = open(os.path.join(scratch, f"log{index}.txt"), "w+")
            process = subprocess.Popen(["bash", "-c", "set -o pipefail; " + command], cwd=root, env=env,
                                       stdout=log, stderr=subprocess.STDOUT, start_new_session=True)
            started.append((line, process, log))
        deadline = time.monotonic() + BLOCK_SECONDS
        failures = []
        for line, process, log in started:
            try:
                status = process.wait(timeout=max(1, deadline - time.monotonic()))
            except subprocess.TimeoutExpired:
                os.killpg(process.pid, signal.SIGKILL)
                process.wait()
                status = "timed out"
            if status != 0:
                log.seek(0)
                tail = log.read()[-3000:]
                failures.append(f"  {line}\n  exit: {status}\n{tail}")
            log.close()
        return failures


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--root", default=os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    parser.add_argument("--game")
    parser.add_argument("--list", action="store_true")
    parser.add_argument("files", nargs="+")
    args = parser.parse_args()

    blocks = []
    for name in args.files:
        path = name if os.path.isabs(name) else os.path.join(args.root, name)
        blocks += [(name, start, lines) for start, lines in sh_blocks(path)]
    if args.list:
        for name, start, lines in blocks:
            print(f"{name}:{start}")
            for line in lines:
                print(f"  {line}")
        return 0
    if not args.game:
        parser.error("--game is needed to run the blocks")
    game = os.path.abspath(args.game)
    root = os.path.abspath(args.root)

    # Eight ports for the blocks, by this process's number, above the suite's two-program tests
    # (20000 to 60000) and the system's ephemeral ports (to 60999).
    base = 61000 + (os.getpid() % 500) * 8
    failed = 0
    results = {}
    for name, start, lines in blocks:
        began = time.monotonic()
        key = tuple(lines)
        if key in results:
            where, failures = results[key]
            print(f"{'FAIL' if failures else 'ok  '} {name}:{start} (as {where})", flush=True)
            failed += bool(failures)
            continue
        why = refusal(lines)
        failures = [f"  refused: {why}"] if why else run_block(lines, root, game, base)
        results[key] = (f"{name}:{start}", failures)
        seconds = time.monotonic() - began
        print(f"{'FAIL' if failures else 'ok  '} {name}:{start} ({len(lines)} line(s), {seconds:.0f} s)", flush=True)
        for failure in failures:
            print(failure)
        failed += bool(failures)
    print(f"{len(blocks) - failed} of {len(blocks)} blocks ran as the docs say")
    return 1 if failed or not blocks else 0


if __name__ == "__main__":
    sys.exit(main())

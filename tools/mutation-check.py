#!/usr/bin/env python3
"""Checks that the tests notice a deliberate fault.

    tools/mutation-check.py FILE:LINE OLD NEW -- TEST_REGEX
    tools/mutation-check.py --list tests/mutations/physics.txt

A mutation replaces the first occurrence of OLD on line LINE of FILE by NEW. The change is made in a
scratch mirror of the checkout (symbolic links to every file but the mutated one), never in the
tree itself: the objects that use FILE are compiled from the mirror with the test build's own
command lines, a scratch test program is linked from them and the test build's libraries, and the
tests whose names ("Suite.Name") TEST_REGEX finds run against it. The result is one of
    CAUGHT       a named test failed or timed out
    SURVIVED     every named test passed
    NOT-APPLIED  OLD is not on that line, the mutant does not compile, or no test matched
A list file holds one mutation per line in the same words as the command line, in shell quoting;
`#` starts a comment. Only the test program is mutated: tests that start the game program run the
unmutated one. The test build (build/test, see test.sh) is brought up to date first.
"""

import argparse
import concurrent.futures
import json
import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.realpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
TEST_PROGRAM = "vardeck_tests"
SKIP_IN_MIRROR = {"build", ".git"}


class Mutation:
    def __init__(self, location, old, new, regex):
        path, _, line = location.rpartition(":")
        if not path or not line.isdigit():
            raise ValueError(f"expected FILE:LINE, got {location!r}")
        self.path = os.path.normpath(path)
        self.line = int(line)
        self.old = old
        self.new = new
        self.regex = regex

    def describe(self):
        return f"{self.path}:{self.line} {self.old!r} -> {self.new!r}"


def parse_arguments(words):
    if "--" not in words:
        raise ValueError("expected FILE:LINE OLD NEW -- TEST_REGEX")
    split = words.index("--")
    head, tail = words[:split], words[split + 1:]
    if len(head) != 3 or len(tail) != 1:
        raise ValueError("expected FILE:LINE OLD NEW -- TEST_REGEX")
    return Mutation(head[0], head[1], head[2], tail[0])


def read_list(list_path):
    mutations = []
    with open(list_path, encoding="utf-8") as stream:
        for number, text in enumerate(stream, 1):
            words = shlex.split(text, comments=True)
            if not words:
                continue
            try:
                mutations.append(parse_arguments(words))
            except ValueError as error:
                raise SystemExit(f"{list_path}:{number}: {error}")
    return mutations


def run(command, cwd, env=None, timeout=None):
    return subprocess.run(command, cwd=cwd, env=env, timeout=timeout, stdout=subprocess.PIPE,
                          stderr=subprocess.STDOUT, text=True, errors="replace")


class TestBuild:
    """What the test build knows: compile lines, header dependencies, the test program's link."""

    def __init__(self, build_dir):
        self.dir = build_dir
        self.compile_lines = {}
        with open(os.path.join(build_dir, "compile_commands.json"), encoding="utf-8") as stream:
            for entry in json.load(stream):
                # A mutant may well leave a variable unused or a branch empty: its warnings are
                # no faults of the tree, so the test build's -Werror is left out.
                words = [w for w in shlex.split(entry["command"]) if w != "-Werror"]
                output = words[words.index("-o") + 1]
                obj = os.path.relpath(os.path.join(entry["directory"], output), build_dir)
                self.compile_lines[obj] = (entry["directory"], words, os.path.realpath(entry["file"]))
        link = run(["ninja", "-t", "commands", TEST_PROGRAM], build_dir).stdout.strip().splitlines()[-1]
        link = link.removeprefix(": && ").removesuffix(" && :")
        self.link_words = shlex.split(link)
        self.linked_objects = self._linked_objects()

    def _linked_objects(self):
        objects = set()
        for word in self.link_words:
            if word.endswith(".o"):
                objects.add(os.path.normpath(word))
            elif word.endswith(".a") and not os.path.isabs(word):
                query = run(["ninja", "-t", "query", word], self.dir).stdout.splitlines()
                inputs = False
                for line in query:
                    stripped = line.strip()
                    if stripped.startswith("input:"):
                        inputs = True
                    elif stripped.startswith("outputs:"):
                        inputs = False
                    elif inputs and stripped.endswith(".o"):
                        objects.add(os.path.normpath(stripped.split()[-1]))
        return objects

    def objects_using(self, source):
        """The test program's objects whose translation unit is or includes `source` (a unity
        batch includes its sources, so a source file is found among an object's dependencies as a
        header is)."""
        users = [obj for obj, (_, _, file) in self.compile_lines.items()
                 if file == source and obj in self.linked_objects]
        if users:
            return users
        current = None
        for line in run(["ninja", "-t", "deps"], self.dir).stdout.splitlines():
            if not line.startswith(" ") and ":" in line:
                current = os.path.normpath(line.split(":")[0])
            elif line.strip() and current in self.linked_objects:
                dep = line.strip()
                if os.path.realpath(os.path.join(self.dir, dep)) == source:
                    users.append(current)
                    current = None
        return users

    def test_names(self):
        """Every test of the test program, as "Suite.Name"."""
        program = os.path.join(self.dir, "tests", TEST_PROGRAM)
        listing = run([program, "--gtest_list_tests"], self.dir, test_environment()).stdout
        names, suite = [], None
        for line in listing.splitlines():
            if not line.strip() or line.startswith("Note:") or line.startswith("Running main"):
                continue
            word = line.split("#")[0].strip()
            if not line.startswith(" "):
                suite = word
            elif suite:
                names.append(suite + word)
        return names


def in_tree(path):
    """A path of the checkout's sources (the mirror holds them), not of its build folders."""
    if path != ROOT and not path.startswith(ROOT + "/"):
        return False
    first = path[len(ROOT) + 1:].split("/")[0]
    return first not in SKIP_IN_MIRROR


def make_mirror(scratch):
    mirror = os.path.join(scratch, "src")
    os.makedirs(mirror)
    for name in os.listdir(ROOT):
        if name in SKIP_IN_MIRROR:
            continue
        source = os.path.join(ROOT, name)
        if os.path.isdir(source) and not os.path.islink(source):
            subprocess.run(["cp", "-as", source, os.path.join(mirror, name)], check=True)
        else:
            os.symlink(source, os.path.join(mirror, name))
    return mirror


def compile_in_mirror(build, obj, mirror, scratch, index):
    directory, words, _ = build.compile_lines[obj]
    out = os.path.join(scratch, "obj", f"{index}.o")
    mapped = []
    skip_next = False
    for i, word in enumerate(words):
        if skip_next:
            skip_next = False
            continue
        if word == "-o":
            mapped += ["-o", out]
            skip_next = True
        elif word.startswith("-I") and in_tree(word[2:]):
            mapped.append("-I" + mirror + word[2 + len(ROOT):])
        elif in_tree(word):
            mapped.append(mirror + word[len(ROOT):])
        elif word in ("-MD", "-MMD"):
            continue
        elif word in ("-MT", "-MF"):
            skip_next = True
        else:
            mapped.append(word)
    if mapped and os.path.basename(mapped[0]) == "ccache":
        mapped = mapped[1:]
    # A unity batch (generated in the build folder) names its sources by absolute path: a copy
    # names them in the mirror instead.
    source = build.compile_lines[obj][2]
    if "/Unity/" in source and not in_tree(source):
        with open(source, encoding="utf-8") as stream:
            text = stream.read().replace(f'#include "{ROOT}/', f'#include "{mirror}/')
        copy = os.path.join(scratch, "obj", f"{index}-{os.path.basename(source)}")
        with open(copy, "w", encoding="utf-8") as stream:
            stream.write(text)
        mapped = [copy if os.path.realpath(word) == source else word for word in mapped]
    result = run(mapped, directory)
    return obj, out, result


def link_mutant(build, replacements, scratch):
    program = os.path.join(scratch, TEST_PROGRAM)
    words = list(build.link_words)
    output = words.index("-o")
    words[output + 1] = program
    extra = []
    for obj, out in replacements.items():
        if obj in words:
            words[words.index(obj)] = out
        else:
            extra.append(out)
    # The scratch objects come before the libraries, so the linker takes their definitions and
    # leaves the archive members they replace; a member pulled in anyway must not clash.
    words[output + 2:output + 2] = extra
    # A linker launcher (flock, which makes the links of several checkouts take turns) stands before
    # the compiler driver; the options go right after the driver.
    driver = next((i for i, word in enumerate(words)
                   if re.search(r"(^|/)(c\+\+|g\+\+|clang\+\+)(-[0-9.]+)?$", word)), 0)
    words.insert(driver + 1, "-Wl,--allow-multiple-definition")
    if shutil.which("ld.lld"):
        words.insert(driver + 1, "-fuse-ld=lld")
    result = run(words, build.dir)
    return program if result.returncode == 0 else None, result.stdout


def selected_tests(build, regex):
    """The test program's tests whose "Suite.Name" the regular expression finds, as `ctest -R` did
    when each test was a ctest test of its own."""
    pattern = re.compile(regex)
    return [name for name in build.test_names() if pattern.search(name)]


def test_environment():
    env = dict(os.environ)
    env.setdefault("ASAN_OPTIONS", "detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0")
    env.setdefault("UBSAN_OPTIONS", "print_stacktrace=1:halt_on_error=1")
    env["LP_NUM_THREADS"] = "0"
    return env


def run_tests(tests, program, build, jobs, timeout):
    """Runs the tests with `program` (None: the test build's own) in `jobs` shards of the forking
    runner; returns the first failure, as (test name, its output), or None."""
    program = program or os.path.join(build.dir, "tests", TEST_PROGRAM)
    cwd = os.path.join(build.dir, "tests")
    shards = max(1, min(jobs, len(tests)))

    def one(shard):
        command = [program, f"--fork_shard={shard}/{shards}", f"--fork_timeout={timeout}",
                   "--gtest_filter=" + ":".join(tests)]
        try:
            result = run(command, cwd, test_environment(), timeout * len(tests) + 60)
        except subprocess.TimeoutExpired:
            return f"shard {shard}", "timed out"
        if result.returncode == 0:
            return None
        failed = re.findall(r"^\[  FAILED  \] (\S+) again \(([^,]*)", result.stdout, re.M)
        if failed:
            name, how = failed[0]
            return name, "timed out" if how.startswith("timed out") else result.stdout[-2000:]
        return f"shard {shard}", result.stdout[-2000:]

    with concurrent.futures.ThreadPoolExecutor(shards) as pool:
        for failure in pool.map(one, range(1, shards + 1)):
            if failure is not None:
                return failure
    return None


def check(mutation, build, args, baseline_done):
    source = os.path.realpath(os.path.join(ROOT, mutation.path))
    if not source.startswith(ROOT + "/") or not os.path.isfile(source):
        return "NOT-APPLIED", f"no file {mutation.path}"
    with open(source, encoding="utf-8") as stream:
        lines = stream.readlines()
    if mutation.line < 1 or mutation.line > len(lines) or mutation.old not in lines[mutation.line - 1]:
        return "NOT-APPLIED", f"{mutation.old!r} is not on line {mutation.line}"
    tests = selected_tests(build, mutation.regex)
    if not tests:
        return "NOT-APPLIED", f"no test of {TEST_PROGRAM} matches {mutation.regex!r}"
    if args.baseline and mutation.regex not in baseline_done:
        failure = run_tests(tests, None, build, args.jobs, args.timeout)
        if failure:
            raise SystemExit(f"{failure[0]} fails without any mutation:\n{failure[1]}")
        baseline_done.add(mutation.regex)
    objects = build.objects_using(source)
    if not objects:
        return "NOT-APPLIED", f"{mutation.path} is not part of {TEST_PROGRAM}"

    scratch = tempfile.mkdtemp(prefix="mutation-", dir=args.scratch)
    try:
        mirror = make_mirror(scratch)
        os.makedirs(os.path.join(scratch, "obj"))
        mutated = os.path.join(mirror, mutation.path)
        os.unlink(mutated)
        lines[mutation.line - 1] = lines[mutation.line - 1].replace(mutation.old, mutation.new, 1)
        with open(mutated, "w", encoding="utf-8") as stream:
            stream.writelines(lines)
        replacements = {}
        with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
            futures = [pool.submit(compile_in_mirror, build, obj, mirror, scratch, i)
                       for i, obj in enumerate(objects)]
            for future in futures:
                obj, out, result = future.result()
                if result.returncode != 0:
                    return "NOT-APPLIED", f"does not compile ({obj}):\n{result.stdout[-1500:]}"
                replacements[obj] = out
        program, log = link_mutant(build, replacements, scratch)
        if not program:
            return "NOT-APPLIED", f"does not link:\n{log[-1500:]}"
        failure = run_tests(tests, program, build, args.jobs, args.timeout)
        if failure:
            return "CAUGHT", f"by {failure[0]}" + (" (timed out)" if failure[1] == "timed out" else "")
        return "SURVIVED", f"{len(tests)} tests passed"
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--list", help="a file of mutations, one per line")
    parser.add_argument("--build", default=os.path.join(ROOT, "build", "test"), help="the test build")
    parser.add_argument("--jobs", type=int, default=max(1, (os.cpu_count() or 2) // 2))
    parser.add_argument("--timeout", type=int, default=300, help="seconds a test may take")
    parser.add_argument("--scratch", default=None, help="folder for the scratch copies")
    parser.add_argument("--no-baseline", dest="baseline", action="store_false",
                        help="do not check first that the named tests pass unmutated")
    parser.add_argument("--no-build", dest="update", action="store_false",
                        help="do not bring the test build up to date first")
    args, rest = parser.parse_known_args()
    try:
        mutations = read_list(args.list) if args.list else [parse_arguments(rest)]
    except ValueError as error:
        parser.error(str(error))
    if args.list and rest:
        parser.error("give either --list or one mutation")

    if args.update:
        result = run(["ninja", "-C", args.build, TEST_PROGRAM], ROOT)
        if result.returncode != 0:
            raise SystemExit(f"the test build does not build:\n{result.stdout[-3000:]}")
    build = TestBuild(args.build)
    baseline_done = set()
    counts = {"CAUGHT": 0, "SURVIVED": 0, "NOT-APPLIED": 0}
    for mutation in mutations:
        verdict, detail = check(mutation, build, args, baseline_done)
        counts[verdict] += 1
        print(f"{verdict:11} {mutation.describe()}: {detail}", flush=True)
    print(f"{counts['CAUGHT']} caught, {counts['SURVIVED']} survived, {counts['NOT-APPLIED']} not applied")
    return 0 if counts["SURVIVED"] == 0 and counts["NOT-APPLIED"] == 0 else 1


if __name__ == "__main__":
    sys.exit(main())

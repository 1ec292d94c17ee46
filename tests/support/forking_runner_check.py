#!/usr/bin/env python3
"""Checks the test program's forking runner (support/ForkingTestRunner.h) from its log.

    forking_runner_check.py VARDECK_TESTS

Runs the cases of support/ForkingTestRunnerTest.cpp through the runner, once as one shard and once
as two, and checks what a developer reads in the log of test.sh: each case's line, a failing case's
name, how it ended and its output, its second run, the shard's summary and its exit status. Then it
shares the cases out among three shards by a table of times (support/ShardPlan.h) and checks the
plan the runner prints and the cases a shard runs.
"""
import os
import subprocess
import sys
import tempfile

SUITE = "ForkingTestRunnerSelfCheck"
CASES = ["PassesQuietly", "StartsFresh", "FailsWithItsOutput", "Aborts", "PassesOnItsSecondRun", "Hangs"]


def run(program, folder, *args):
    env = dict(os.environ, VARDECK_RUNNER_CHECK=folder)
    done = subprocess.run([program, f"--gtest_filter={SUITE}.*", "--fork_timeout=3", *args], env=env,
                          capture_output=True, text=True, timeout=300)
    return done.returncode, done.stdout + done.stderr


def main():
    program = sys.argv[1]
    problems = []

    def expect(condition, what):
        if not condition:
            problems.append(what)

    with tempfile.TemporaryDirectory() as folder:
        status, log = run(program, folder, "--fork_shard=1/1")
    expect(status == 1, f"the shard's exit status is 1 when a case failed (was {status})")
    for case in ["PassesQuietly", "StartsFresh", "PassesOnItsSecondRun"]:
        expect(f"[       OK ] {SUITE}.{case} (" in log, f"{case} passes, each case in a fresh process")
    expect("output of a passing case" not in log, "a passing case's output is not printed")
    expect(f"[  FAILED  ] {SUITE}.FailsWithItsOutput (exit status 1" in log, "a failing case's name and end")
    expect(log.count("output of a failing case") == 2, "a failing case's output, from both its runs")
    expect("a deliberate failure" in log, "the failing expectation's message")
    expect(f"[  RERUN   ] {SUITE}.FailsWithItsOutput" in log, "a failing case runs a second time")
    expect(f"[  FAILED  ] {SUITE}.FailsWithItsOutput again" in log, "its second failure counts")
    expect(f"[  FAILED  ] {SUITE}.Aborts (signal 6" in log, "a crash is a failure that names its signal")
    expect(f"[  FAILED  ] {SUITE}.Hangs (timed out after 3 s" in log, "a hang ends at the time limit")
    expect(f"[  RERUN   ] {SUITE}.PassesOnItsSecondRun" in log, "the flaky case was run twice")
    expect("1 of 1: 6 tests, 3 passed, 3 failed, 4 run twice" in log, "the shard's summary")
    summary = log[log.rfind("1 of 1: 6 tests"):]
    expect(all(f"[  FAILED  ] {SUITE}.{case}" in summary for case in ["FailsWithItsOutput", "Aborts", "Hangs"]),
           "the summary at the end lists the failed cases")
    whole = log

    shares = []
    for shard in (1, 2):
        with tempfile.TemporaryDirectory() as folder:
            _, share = run(program, folder, f"--fork_shard={shard}/2")
        shares.append({c for c in CASES if f"] {SUITE}.{c} (" in share})
    expect(shares[0] | shares[1] == set(CASES) and not shares[0] & shares[1],
           f"two shards share the cases out, each case once ({shares})")

    # Longest first onto the least loaded shard: Hangs (40 s) to the first, Aborts (30 s) to the second,
    # PassesOnItsSecondRun (20 s) to the third, and the suite's other three cases (15 s together) to
    # the third again, the least loaded then (20 s against 30 and 40). The row with a bad time counts
    # for nothing; by suite position modulo three all six would go to the first shard.
    with tempfile.TemporaryDirectory() as folder:
        table = os.path.join(folder, "costs.txt")
        with open(table, "w") as out:
            out.write(f"# measured\n{SUITE}.Hangs 40\n{SUITE}.Aborts 30\n{SUITE}.PassesOnItsSecondRun 20\n"
                      f"{SUITE} 15\n{SUITE}.StartsFresh -5\n")
        _, plan = run(program, folder, "--fork_plan=3", f"--fork_costs={table}")
        expected = [f"Shard.1 40.0 {SUITE}.Hangs", f"Shard.2 30.0 {SUITE}.Aborts",
                    f"Shard.3 35.0 {SUITE}.PassesOnItsSecondRun {SUITE}"]
        expect(plan.split("\n")[:3] == expected, f"the plan of three shards by the table ({plan!r})")
        status, third = run(program, folder, "--fork_shard=3/3", f"--fork_costs={table}")
    ran = [line.split()[3] for line in third.splitlines() if line.startswith("[       OK ]")]
    expect(ran == [f"{SUITE}.{c}" for c in ["PassesQuietly", "StartsFresh", "PassesOnItsSecondRun"]],
           f"the third shard runs its four cases in their order, the flaky one passing ({ran})")
    expect(f"[  FAILED  ] {SUITE}.FailsWithItsOutput again" in third and status == 1,
           "the third shard's failing case fails it")

    if problems:
        print("the forking runner's log, as run:\n" + whole)
        for what in problems:
            print("FAILED: " + what)
        return 1
    print("the forking runner reports as expected")
    return 0


if __name__ == "__main__":
    sys.exit(main())

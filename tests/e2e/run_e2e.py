"""Runs every end-to-end scenario (tests/e2e/test_*.py) against a built game folder.

Usage: python3 tests/e2e/run_e2e.py <built game folder> [pattern] [--shards N] [--long] [--record-durations]

Prints "e2e: N passed, M failed" and exits non-zero on any failure.

--shards N (default 1, or QP_E2E_SHARDS) runs the test files in N processes at once, each
with its own temporary folder (TMPDIR); every game a test starts has an Xvfb of its own, so
the shards share no display. Files are dealt to the shards by their durations in
tests/e2e/durations.tsv, longest first, each to the shard with the least time so far (a file
the table lacks counts as the table's mean); a file longer than an even share of the whole
(the play-through) is dealt test by test. The output of each shard is printed as it comes,
each line behind "[shard number]"; at the end come the seconds each file took, measured in this
run, and the totals of all shards. --record-durations writes the measured seconds into
durations.tsv, for the next runs to be balanced by.

--long (or QP_E2E_LONG=1) also plays the scenarios too long for every run: the newcomer's
play-through (about six minutes), whose every dialogue branch the dialogue runner's stored
transcripts also play (tests/tools/transcripts). Without it they are counted as skipped.

A test may leave nothing running: every process a test starts (the game, its Xvfb, and
anything they start) carries the variable QP_E2E_TEST naming that test, and after the
test's own tear-down any process still carrying it is killed and the test fails, by name.
"""
import argparse
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
import unittest

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, here)

TAG = "QP_E2E_TEST"
DURATIONS = os.path.join(here, "durations.tsv")


def processes_tagged(prefix):
    """(pid, name) of every live process whose QP_E2E_TEST value starts with prefix (not this one)."""
    wanted = ("%s=%s" % (TAG, prefix)).encode()
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit() or int(entry) == os.getpid():
            continue
        try:
            with open("/proc/%s/environ" % entry, "rb") as f:
                variables = f.read().split(b"\0")   # empty once a process has ended (a zombie)
            if not any(v.startswith(wanted) for v in variables):
                continue
            with open("/proc/%s/cmdline" % entry, "rb") as f:
                name = os.path.basename(f.read().split(b"\0")[0].decode(errors="replace")) or "?"
        except OSError:
            continue   # gone meanwhile, or not ours to read
        found.append((int(entry), name))
    return found


def kill_tagged(prefix):
    """Kills what is left of the processes tagged prefix; returns those that had outlived their test.
    Something killed by its tear-down a moment ago is given a second to end first."""
    left = processes_tagged(prefix)
    if left:
        time.sleep(1)
        left = processes_tagged(prefix)
    for pid, _ in left:
        try:
            os.kill(pid, signal.SIGKILL)
        except OSError:
            pass
    return left


def test_file(test):
    """The file a test comes from (a file that could not be imported stands as a test of its own)."""
    module = type(test).__module__
    if module == "unittest.loader":
        module = test.id().rsplit(".", 1)[-1]
    return module.split(".")[-1] + ".py"


class LeakCheckingResult(unittest.TextTestResult):
    """Tags the processes each test starts, fails a test that leaves any running, and times the files."""

    def __init__(self, *args, **kwargs):
        super().__init__(*args, **kwargs)
        self.seconds = {}   # test file -> seconds its tests took, set-up and tear-down included
        self._started = None

    def startTest(self, test):
        tag = "%d/%s" % (os.getpid(), test.id())
        os.environ[TAG] = tag
        test._leaks_checked = False

        def check():
            test._leaks_checked = True
            self.fail_on_leaks(tag)
        test.addCleanup(check)   # the first cleanup added runs last: after tearDown and every other cleanup
        self._started = time.monotonic()
        super().startTest(test)

    def stopTest(self, test):
        tag = os.environ.pop(TAG, None)
        if tag and not getattr(test, "_leaks_checked", True):   # the test never ran its cleanups
            try:
                self.fail_on_leaks(tag)
            except AssertionError:
                self.addFailure(test, sys.exc_info())
        if self._started is not None:
            name = test_file(test)
            self.seconds[name] = self.seconds.get(name, 0.0) + time.monotonic() - self._started
            self._started = None
        super().stopTest(test)

    def _write_status(self, test, status):
        """The verbose line of a test ends with the seconds it took: "... ok (12.3 s)"."""
        if self._started is not None and self.showAll:
            status = "%s (%.1f s)" % (status, time.monotonic() - self._started)
        super()._write_status(test, status)

    @staticmethod
    def fail_on_leaks(tag):
        left = kill_tagged(tag)
        if left:
            raise AssertionError("left running after the test (now killed): %s" % ", ".join(
                "%s (pid %d)" % (name, pid) for pid, name in left))


def failed_tests(result):
    """The tests that failed: one test can fail twice (in its body and by leaving a process behind)."""
    return sorted({test.id() for test, _ in result.failures + result.errors} |
                  {test.id() for test in result.unexpectedSuccesses})


def tests_of(suite):
    for item in suite:
        if isinstance(item, unittest.TestSuite):
            yield from tests_of(item)
        else:
            yield item


def read_durations():
    durations = {}
    try:
        with open(DURATIONS) as f:
            for line in f:
                fields = line.split()
                if len(fields) == 2 and not line.startswith("#"):
                    durations[fields[0]] = float(fields[1])
    except OSError:
        pass
    return durations


def write_durations(seconds):
    with open(DURATIONS, "w") as f:
        f.write("# Seconds each end-to-end test file took in one run (run_e2e.py --record-durations):\n"
                "# run_e2e.py --shards deals the files to its shards by them.\n")
        for name in sorted(seconds):
            f.write("%s\t%.0f\n" % (name, seconds[name]))


def deal(tests, shards):
    """The tests split into `shards` lists of about equal expected time: whole files, longest
    first, each to the shard with the least time so far. A file expected to take longer than
    an even share of the whole is dealt test by test (its time split evenly among its tests),
    so that one long file cannot hold up the run alone. Returns the lists (of file names or
    test ids) and their expected seconds."""
    known = read_durations()
    default = sum(known.values()) / len(known) if known else 60.0
    by_file = {}
    for test in tests:
        by_file.setdefault(test_file(test), []).append(test.id())
    expected = {name: known.get(name, default) for name in by_file}
    share = sum(expected.values()) / shards
    units = []   # (expected seconds, file name or test id)
    for name, ids in by_file.items():
        if expected[name] > share and len(ids) > 1:
            units += [(expected[name] / len(ids), test_id) for test_id in ids]
        else:
            units.append((expected[name], name))
    plan = [[] for _ in range(shards)]
    loads = [0.0] * shards
    for seconds, unit in sorted(units, key=lambda u: (-u[0], u[1])):
        least = loads.index(min(loads))
        plan[least].append(unit)
        loads[least] += seconds
    return plan, loads


def print_durations(seconds, shard_of=None):
    print("e2e: seconds per test file (tests/e2e/durations.tsv balances the shards; "
          "--record-durations rewrites it from this run):")
    for name in sorted(seconds, key=lambda n: (-seconds[n], n)):
        where = "  (shard %s)" % shard_of[name] if shard_of and name in shard_of else ""
        print("  %7.1f  %s%s" % (seconds[name], name, where))


def run_here(game, pattern, only=None, report=None):
    """Runs the tests in this process; returns (tests passed, failed test ids, seconds per file,
    tests skipped). A skipped test is not counted as passed."""
    suite = unittest.defaultTestLoader.discover(here, pattern=pattern)
    if only is not None:   # whole files, or single tests of a file dealt test by test
        suite = unittest.TestSuite(t for t in tests_of(suite) if test_file(t) in only or t.id() in only)
    runner = unittest.TextTestRunner(verbosity=2, resultclass=LeakCheckingResult)
    try:
        result = runner.run(suite)
    finally:
        kill_tagged("%d/" % os.getpid())   # nothing of this run outlives it, even when it is interrupted
    failed = failed_tests(result)
    if report:
        with open(report, "w") as f:
            json.dump({"run": result.testsRun, "failed": failed, "skipped": len(result.skipped),
                       "seconds": result.seconds}, f)
    return result.testsRun - len(failed) - len(result.skipped), failed, result.seconds, len(result.skipped)


def run_shards(game, pattern, shards):
    plan, loads = deal(list(tests_of(unittest.defaultTestLoader.discover(here, pattern=pattern))), shards)
    plan = [(k + 1, names, load) for k, (names, load) in enumerate(zip(plan, loads)) if names]
    for number, names, load in plan:
        print("e2e shard %d (about %.0f s): %s" % (number, load, " ".join(names)), flush=True)
    started = time.monotonic()
    lock = threading.Lock()
    children = []
    try:
        for number, names, _ in plan:
            temporary = tempfile.mkdtemp(prefix="qp-e2e-shard%d-" % number)
            report = os.path.join(temporary, "report.json")
            env = dict(os.environ, TMPDIR=temporary)
            process = subprocess.Popen(
                [sys.executable, "-u", os.path.abspath(__file__), game, pattern, "--only", ",".join(names),
                 "--report", report], env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)

            def relay(stream, number=number):
                for line in iter(stream.readline, b""):
                    with lock:
                        sys.stdout.write("[%d] %s" % (number, line.decode(errors="replace")))
                        sys.stdout.flush()
            relay_thread = threading.Thread(target=relay, args=(process.stdout,), daemon=True)
            relay_thread.start()
            children.append((number, names, process, relay_thread, temporary, report))
        passed, failed, seconds, shard_of, took, skipped = 0, [], {}, {}, [], 0
        for number, names, process, relay_thread, temporary, report in children:
            code = process.wait()
            relay_thread.join()
            left = kill_tagged("%d/" % process.pid)   # a shard that died leaves nothing either
            try:
                with open(report) as f:
                    done = json.load(f)
            except (OSError, ValueError):
                done = None
            if done is None:
                print("e2e shard %d ended without its totals (exit %d)%s" % (
                    number, code, "; killed what it left: %s" % left if left else ""))
                failed.append("shard %d" % number)
            else:
                passed += done["run"] - len(done["failed"]) - done["skipped"]
                skipped += done["skipped"]
                failed += done["failed"]
                for name, took_here in done["seconds"].items():   # a file dealt test by test ran in several
                    seconds[name] = seconds.get(name, 0.0) + took_here
                took.append("shard %d: %d tests, %.0f s" % (number, done["run"], sum(done["seconds"].values())))
            for name in names:
                name = name if name.endswith(".py") else name.split(".")[0] + ".py"
                if str(number) not in shard_of.get(name, "").split(", "):
                    shard_of[name] = "%s, %d" % (shard_of[name], number) if name in shard_of else str(number)
            shutil.rmtree(temporary, ignore_errors=True)
    finally:
        for _, _, process, _, _, _ in children:
            if process.poll() is None:
                process.kill()
    print_durations(seconds, shard_of)
    print("e2e: %s; %.0f s in all" % ("; ".join(took), time.monotonic() - started))
    return passed, failed, seconds, skipped


def main():
    parser = argparse.ArgumentParser(description="Runs the end-to-end tests against a built game folder.")
    parser.add_argument("game", help="the built game folder (build/release/game)")
    parser.add_argument("pattern", nargs="?", default="test_*.py", help="test files to run (default test_*.py)")
    parser.add_argument("--shards", type=int, default=int(os.environ.get("QP_E2E_SHARDS", "1")),
                        help="test files run in this many processes at once (default 1)")
    parser.add_argument("--long", action="store_true",
                        help="also play the long scenarios (the newcomer's play-through)")
    parser.add_argument("--record-durations", action="store_true",
                        help="write the seconds each file took into tests/e2e/durations.tsv")
    parser.add_argument("--only", help=argparse.SUPPRESS)     # a shard: these test files alone
    parser.add_argument("--report", help=argparse.SUPPRESS)   # a shard: its totals, as JSON, for the whole run
    args = parser.parse_args()
    game = os.path.abspath(args.game)
    os.environ["QP_GAME_DIR"] = game
    if args.long:
        os.environ["QP_E2E_LONG"] = "1"   # the shards inherit it

    if args.only is not None:   # one shard of a sharded run
        passed, failed, _, _ = run_here(game, args.pattern, only=set(args.only.split(",")), report=args.report)
        print("e2e shard: %d passed, %d failed" % (passed, len(failed)))
        return 0 if not failed else 1
    if args.shards > 1:
        passed, failed, seconds, skipped = run_shards(game, args.pattern, args.shards)
    else:
        passed, failed, seconds, skipped = run_here(game, args.pattern)
        print_durations(seconds)
    if args.record_durations:
        write_durations(seconds)
    if failed:
        print("e2e: failed: %s" % ", ".join(failed))
    if skipped:
        print("e2e: %d skipped" % skipped)
    print("e2e: %d passed, %d failed" % (passed, len(failed)))
    return 0 if not failed and passed > 0 else 1


if __name__ == "__main__":
    sys.exit(main())

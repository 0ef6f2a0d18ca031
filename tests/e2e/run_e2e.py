"""Runs every end-to-end scenario (tests/e2e/test_*.py) against a built game folder.

Usage: python3 tests/e2e/run_e2e.py <built game folder> [pattern]
Prints "e2e: N passed, M failed" and exits non-zero on any failure.

A test may leave nothing running: every process a test starts (the game, its Xvfb, and
anything they start) carries the variable QP_E2E_TEST naming that test, and after the
test's own tear-down any process still carrying it is killed and the test fails, by name.
"""
import os
import signal
import sys
import time
import unittest

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, here)

TAG = "QP_E2E_TEST"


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


class LeakCheckingResult(unittest.TextTestResult):
    """Tags the processes each test starts, and fails a test that leaves any running."""

    def startTest(self, test):
        tag = "%d/%s" % (os.getpid(), test.id())
        os.environ[TAG] = tag
        test._leaks_checked = False

        def check():
            test._leaks_checked = True
            self.fail_on_leaks(tag)
        test.addCleanup(check)   # the first cleanup added runs last: after tearDown and every other cleanup
        super().startTest(test)

    def stopTest(self, test):
        tag = os.environ.pop(TAG, None)
        if tag and not getattr(test, "_leaks_checked", True):   # the test never ran its cleanups
            try:
                self.fail_on_leaks(tag)
            except AssertionError:
                self.addFailure(test, sys.exc_info())
        super().stopTest(test)

    @staticmethod
    def fail_on_leaks(tag):
        left = kill_tagged(tag)
        if left:
            raise AssertionError("left running after the test (now killed): %s" % ", ".join(
                "%s (pid %d)" % (name, pid) for pid, name in left))


def failed_tests(result):
    """The tests that failed: one test can fail twice (in its body and by leaving a process behind)."""
    return {test.id() for test, _ in result.failures + result.errors} | \
        {test.id() for test in result.unexpectedSuccesses}


def main():
    if len(sys.argv) < 2:
        print("usage: run_e2e.py <built game folder> [pattern]")
        return 2
    os.environ["QP_GAME_DIR"] = os.path.abspath(sys.argv[1])
    pattern = sys.argv[2] if len(sys.argv) > 2 else "test_*.py"

    suite = unittest.defaultTestLoader.discover(here, pattern=pattern)
    runner = unittest.TextTestRunner(verbosity=2, resultclass=LeakCheckingResult)
    try:
        result = runner.run(suite)
    finally:
        kill_tagged("%d/" % os.getpid())   # nothing of this run outlives it, even when it is interrupted
    failed = len(failed_tests(result))
    skipped = len(result.skipped)
    if skipped:
        print("e2e: %d skipped (run on request)" % skipped)
    print("e2e: %d passed, %d failed" % (result.testsRun - failed - skipped, failed))
    return 0 if failed == 0 and result.testsRun > 0 else 1


if __name__ == "__main__":
    sys.exit(main())
